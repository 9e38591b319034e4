// Tags (ID3, the Info frame) are switched off: they would only add bytes, and the output stays byte-stable.
#include "audio/Mp3.h"

#include <lame/lame.h>

#include <memory>

namespace assetgen {

// Turns a track's float samples into one MP3 held in memory. The settings must come before
// lame_init_params, which applies them; encoding and the flush follow. The smart pointer closes
// the encoder on each way out, and an empty result means failure.
Bytes encodeMp3(const Track& track, int kbps) {
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
  if (!lame) return {};
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kbps);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_quality(lame.get(), 2);
  lame_set_bWriteVbrTag(lame.get(), 0);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) return {};
  const std::vector<float>& pcm = track.samples();
  // LAME's worst case is 1.25 bytes per sample plus 7200; the extra 16384 leave room for the
  // flush. One second (44100 samples) gives 78709 bytes, cut to the real size at the end.
  Bytes out(static_cast<size_t>(1.25 * pcm.size() + 7200 + 16384));
  const int written = lame_encode_buffer_ieee_float(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                                    out.data(), static_cast<int>(out.size()));
  if (written < 0) return {};
  const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (flushed < 0) return {};
  out.resize(static_cast<size_t>(written + flushed));
  return out;
}

}  // namespace assetgen
