#include "click_song.h"

std::vector<int> ClickSong::clickRows() const {
    std::vector<int> rows;
    for (int r = 0; r < orders * ROWS; r += clickEvery) rows.push_back(r);
    return rows;
}

itwriter::Module clickModule(const ClickSong& song) {
    using namespace itwriter;
    // A full-scale step held for 6 ms, then a 6 ms decay: its onset is as
    // sharp as the decoder's volume ramp lets it be, and it has died away
    // long before the next click.
    std::vector<int16_t> click(512);
    for (size_t i = 0; i < click.size(); ++i)
        click[i] = static_cast<int16_t>(i < 256 ? 30000 : 30000.0 * double(click.size() - i) / 256);
    Module m;
    m.name = "clicks";
    m.channels = 1;
    m.speed = 6;
    m.tempo = 125;
    m.mixVolume = 128;
    m.samples.push_back(Sample::pcm16("click", click, 44100));
    const std::vector<int> rows = song.clickRows();
    for (int o = 0; o < song.orders; ++o) {
        Pattern p(ClickSong::ROWS, 1);
        for (int r : rows)
            if (r / ClickSong::ROWS == o)
                p.at(r % ClickSong::ROWS, 0) = Cell::play(note(C, 5), 1, vol::set(64));
        m.patterns.push_back(p);
        m.orders.push_back(static_cast<uint8_t>(o));
    }
    return m;
}

void saveClickSong(const ClickSong& song, const std::string& path) { itwriter::saveModule(clickModule(song), path); }
