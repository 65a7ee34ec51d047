#include "sound/sound_file.h"

#include <filesystem>

namespace {

// Rates outside these no recording uses. Beyond them a stream would decode
// thousands of source frames for every output frame, and a sample resampled
// to the output rate would grow by orders of magnitude.
constexpr int MIN_SOURCE_RATE = 1000;
constexpr int MAX_SOURCE_RATE = 768000;

FILE* fileOf(void* user) { return static_cast<FILE*>(user); }

sf_count_t fileLength(void* user) {
    FILE* f = fileOf(user);
    const long here = ftell(f);
    fseek(f, 0, SEEK_END);
    const long end = ftell(f);
    fseek(f, here, SEEK_SET);
    return end;
}

sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    FILE* f = fileOf(user);
    if (fseeko(f, static_cast<off_t>(offset), whence) != 0)
        return -1;
    return ftello(f);
}

sf_count_t fileRead(void* out, sf_count_t bytes, void* user) {
    return static_cast<sf_count_t>(fread(out, 1, static_cast<size_t>(bytes), fileOf(user)));
}

sf_count_t fileWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t fileTell(void* user) { return ftello(fileOf(user)); }

SF_VIRTUAL_IO fileCallbacks = {fileLength, fileSeek, fileRead, fileWrite, fileTell};

}  // namespace

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path) {
    // A pipe or device would block the open or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    std::unique_ptr<SoundFile> f(new SoundFile());
    f->file_ = fopen(path.c_str(), "rb");
    if (!f->file_)
        return nullptr;
    f->sound_ = sf_open_virtual(&fileCallbacks, SFM_READ, &f->info_, f->file_);
    if (!f->sound_ || f->info_.channels < 1 || f->info_.samplerate < MIN_SOURCE_RATE ||
        f->info_.samplerate > MAX_SOURCE_RATE)
        return nullptr;
    return f;
}

SoundFile::~SoundFile() {
    if (sound_)
        sf_close(sound_);
    if (file_)
        fclose(file_);
}

size_t SoundFile::read(float* out, size_t frames) {
    const sf_count_t got = sf_readf_float(sound_, out, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool SoundFile::rewind() { return sf_seek(sound_, 0, SEEK_SET) == 0; }

uint64_t SoundFile::bytePosition() const {
    const off_t at = ftello(file_);
    return at > 0 ? static_cast<uint64_t>(at) : 0;
}
