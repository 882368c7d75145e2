/*
 * Encodes a clip in one pass into an Ogg stream held in memory. Samples pass block by block
 * through the Vorbis analysis state, the resulting packets enter a single Ogg stream, and finished
 * pages are appended to a byte vector. The libvorbis objects build on one another (info, then dsp,
 * then block), so they are set up in that order and cleared in reverse.
 */
#include "OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace soundsynth {
namespace {
constexpr int kSampleRate = 44100;
constexpr int kSerialNumber = 0x47524448;  // fixed, so that bakes are reproducible
constexpr size_t kBlockFrames = 1024;

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<uint8_t> EncodeOggVorbis(const Clip& clip, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, clip.channels, kSampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refuses " + clip.name);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", clip.name.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerialNumber);

    std::vector<uint8_t> out;
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing puts the three headers on pages of their own, so that the first audio packet begins
    // on a fresh page, as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Feeds blocks of samples, then an empty one that marks the end, writing pages as they fill.
    const size_t frames = clip.Frames();
    for (size_t start = 0;; start += kBlockFrames) {
        // A clip of 2500 frames gives counts of 1024, 1024, 452 and then 0.
        const size_t count = start < frames ? std::min(kBlockFrames, frames - start) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // The clip is interleaved, while libvorbis wants one array per channel: in stereo,
            // frame 5 of channel 1 comes from samples[11].
            for (size_t f = 0; f < count; ++f)
                for (int c = 0; c < clip.channels; ++c)
                    buffer[c][f] = static_cast<float>(clip.samples[(start + f) * clip.channels + c]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace soundsynth
