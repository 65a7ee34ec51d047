/*
 * finish closes ffmpeg's input and waits for it to end, records the written file's size and
 * commits the temporary file. Any failure before the commit discards both the encoder and the
 * file.
 */
#include "encoded_file_output.h"

#include <sys/stat.h>

bool EncodedFileOutput::finish(std::string& error) {
    if (!encoder_.started()) {
        error = nothingCaptured_;
        discard();
        return false;
    }
    if (!encoder_.finish(error)) {
        discard();
        return false;
    }
    struct stat info {};
    if (stat(file_.writePath().c_str(), &info) == 0) {
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
    return file_.commit(error);
}

void EncodedFileOutput::discard() {
    encoder_.kill();
    file_.discard();
}
