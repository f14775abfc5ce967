/*
 * Encodes interleaved samples to an Ogg Vorbis file through libvorbis and libogg. Samples go into
 * the analysis buffer a block at a time, and after each block the finished packets are moved into
 * the Ogg stream and its full pages written out. The three header packets must come before any
 * audio, and a final empty write ends the stream.
 */
#include "tools/musicgen/Ogg.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace musicgen {
namespace {

constexpr int kBlockFrames = 1024;

void WritePage(std::ofstream& file, const ogg_page& page) {
  file.write(reinterpret_cast<const char*>(page.header), page.header_len);
  file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// The encoder's whole state, released however the encoding ends.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Set once dsp, block and stream are initialised; until then the destructor must not clear them.
  bool analysing = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    // The info goes last because the dsp state points to it.
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would hold the same library allocations and free them a second time.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Hands finished blocks to the stream and writes every page that fills.
  void Drain(std::ofstream& file) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      // Packets go through the bitrate layer, so one block handed in here is collected by the
      // flush loop below.
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) WritePage(file, page);
      }
    }
  }
};

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& path, const std::vector<double>& stereo, int sample_rate,
                    float quality, const std::string& title) {
  Encoder enc;
  // Refused settings return before the file is opened, so a file already at that path is left as
  // it was.
  if (vorbis_encode_init_vbr(&enc.info, 2, sample_rate, quality) != 0) return false;
  vorbis_comment_add_tag(&enc.comment, "TITLE", title.c_str());
  vorbis_analysis_init(&enc.dsp, &enc.info);
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, kStreamSerial);
  enc.analysing = true;

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  ogg_packet header, comment, codebooks;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comment, &codebooks);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &comment);
  ogg_stream_packetin(&enc.stream, &codebooks);
  // The audio starts on a page of its own, as players expect.
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page)) WritePage(file, page);

  const size_t frames = stereo.size() / 2;
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min<size_t>(kBlockFrames, frames - done);
    // libvorbis owns this buffer and wants one array per channel, hence the split of the
    // interleaved pairs. 2500 frames go in as 1024, 1024 and 452.
    float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
      buffer[0][i] = static_cast<float>(stereo[2 * (done + i)]);
      buffer[1][i] = static_cast<float>(stereo[2 * (done + i) + 1]);
    }
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
    enc.Drain(file);
    done += n;
  }
  // Zero samples mark the end of the input and release the last blocks to Drain.
  vorbis_analysis_wrote(&enc.dsp, 0);
  enc.Drain(file);
  while (ogg_stream_flush(&enc.stream, &page)) WritePage(file, page);
  // A failed open or write leaves the stream in a failed state, so this one test covers them all.
  return static_cast<bool>(file.flush());
}

}  // namespace musicgen
