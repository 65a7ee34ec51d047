// The chords the sections are built on: a bass root, a three-note pad voicing
// and the tones the arpeggios walk through, all as IT note numbers.
#pragma once

#include <array>
#include <cstdint>

#include "itwriter.h"

namespace music {

struct Chord {
    uint8_t bass;
    std::array<uint8_t, 3> pad;
    std::array<uint8_t, 4> arp;
};

namespace chords {
using itwriter::note;
using namespace itwriter;

// D minor, for the room.
constexpr Chord D_MINOR{
    note(D, 3), {note(D, 4), note(F, 4), note(A, 4)}, {note(D, 5), note(F, 5), note(A, 5), note(D, 6)}};
constexpr Chord B_FLAT{
    note(As, 2), {note(D, 4), note(F, 4), note(As, 4)}, {note(As, 4), note(D, 5), note(F, 5), note(As, 5)}};
constexpr Chord G_MINOR{
    note(G, 2), {note(D, 4), note(G, 4), note(As, 4)}, {note(G, 4), note(As, 4), note(D, 5), note(G, 5)}};
constexpr Chord A_MAJOR{
    note(A, 2), {note(Cs, 4), note(E, 4), note(A, 4)}, {note(A, 4), note(Cs, 5), note(E, 5), note(A, 5)}};
constexpr Chord C_MAJOR{
    note(C, 3), {note(C, 4), note(E, 4), note(G, 4)}, {note(C, 5), note(E, 5), note(G, 5), note(C, 6)}};
constexpr Chord E_FLAT{
    note(Ds, 3), {note(Ds, 4), note(G, 4), note(As, 4)}, {note(Ds, 5), note(G, 5), note(As, 5), note(Ds, 6)}};

// D major, for the sky: voiced higher and open.
constexpr Chord D_MAJOR{
    note(D, 3), {note(A, 4), note(D, 5), note(Fs, 5)}, {note(D, 5), note(Fs, 5), note(A, 5), note(E, 6)}};
constexpr Chord A_OPEN{
    note(A, 2), {note(A, 4), note(Cs, 5), note(E, 5)}, {note(A, 4), note(Cs, 5), note(E, 5), note(B, 5)}};
constexpr Chord B_MINOR{
    note(B, 2), {note(Fs, 4), note(B, 4), note(D, 5)}, {note(B, 4), note(D, 5), note(Fs, 5), note(Cs, 6)}};
constexpr Chord G_OPEN{
    note(G, 2), {note(G, 4), note(B, 4), note(D, 5)}, {note(G, 4), note(B, 4), note(D, 5), note(A, 5)}};
}  // namespace chords

// Four chords of two bars each: one pattern's harmony.
using Progression = std::array<Chord, 4>;

}  // namespace music
