// MP3 encoding of a synthesised track with libmp3lame (mono, 44.1 kHz, constant bit rate, no tags).
#pragma once

#include "audio/Synth.h"
#include "core/Image.h"

namespace assetgen {

// Empty on an encoder failure.
Bytes encodeMp3(const Track& track, int kbps = 128);

}  // namespace assetgen
