/*
 * Decodes a video's picture stream with FFmpeg, keeping one frame on show and one ahead. Open sets
 * up the demuxer and decoder and fills both frames through DecodeInto; Advance then swaps them and
 * decodes the following one. ConvertCurrent turns the shown frame into ARGB pixels. Errors go
 * through Fail, which records the message and closes the decoder, so IsOpen turns false even in
 * the middle of a clip.
 */
#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/media/RenderTexture.h"

namespace Engine {

namespace {

// Bounds the pictures a file may ask for, whatever its headers claim.
constexpr int kMaxSide = 4096;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own chatter (format guesses, deprecations) stays off standard error: what fails is
// logged by the decoder with the file's name.
void QuietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

// Returns false so that callers can fail in one statement. The message outlives Close, which
// leaves m_Error alone. A code of 0 adds no FFmpeg text.
bool VideoDecoder::Fail(const std::string& what, int code) {
    m_Error = "video '" + m_File.string() + "': " + what + (code ? " (" + AvError(code) + ")" : "");
    Log::Error("{}", m_Error);
    Close();
    return false;
}

bool VideoDecoder::Open(const std::filesystem::path& file) {
    QuietLibrary();
    Close();
    m_File = file;
    m_Error.clear();
    int code = avformat_open_input(&m_Format, file.c_str(), nullptr, nullptr);
    if (code < 0) {
        m_Format = nullptr;
        return Fail("cannot be opened", code);
    }
    if ((code = avformat_find_stream_info(m_Format, nullptr)) < 0) return Fail("has no readable streams", code);
    const AVCodec* codec = nullptr;
    // Gives the stream's index or a negative error code, and fills in the matching decoder.
    m_Stream = av_find_best_stream(m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_Stream < 0 || !codec) return Fail("has no video stream that can be decoded", m_Stream < 0 ? m_Stream : 0);
    const AVStream* stream = m_Format->streams[m_Stream];
    m_Codec = avcodec_alloc_context3(codec);
    if (!m_Codec || avcodec_parameters_to_context(m_Codec, stream->codecpar) < 0) return Fail("cannot set up its decoder");
    m_Codec->thread_count = 1;  // the same frames on every machine, and no threads of its own
    if ((code = avcodec_open2(m_Codec, codec, nullptr)) < 0) return Fail("cannot open its decoder", code);
    m_Width = m_Codec->width;
    m_Height = m_Codec->height;
    // Checked before any frame is decoded or a target sized; at the limit a converted picture
    // takes 4096 x 4096 x 4 bytes, or 64 MiB.
    if (m_Width <= 0 || m_Height <= 0 || m_Width > kMaxSide || m_Height > kMaxSide)
        return Fail("has a picture size of " + std::to_string(m_Width) + "x" + std::to_string(m_Height));
    // Prefers the average rate, then the stream's base rate, then 30. A rate of 30000/1001 gives
    // about 29.97. The result is always positive, which EndTime and unstamped frames need as they
    // divide by it.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    m_FrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    m_TimeBase = av_q2d(stream->time_base);
    // Subtracted from every stamp so the clip starts near 0: with a time base of 1/90000 and a
    // start of 9000, stamp 12000 is 3000/90000, about 0.033 s.
    m_StartPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    m_Packet = av_packet_alloc();
    m_Current = av_frame_alloc();
    m_Next = av_frame_alloc();
    if (!m_Packet || !m_Current || !m_Next) return Fail("out of memory");
    // Zero also keeps DecodeInto from comparing the first frame with a time left over from an
    // earlier clip.
    m_Decoded = 0;
    m_Draining = false;
    // A message already set means DecodeInto has failed and logged; otherwise the stream simply
    // ended without a picture.
    if (!DecodeInto(m_Current, m_CurrentTime)) return m_Error.empty() ? Fail("has no frames") : false;
    // A clip of one frame still opens, with no next frame. Damage here closes the decoder, so
    // IsOpen then answers false.
    m_HasNext = DecodeInto(m_Next, m_NextTime);
    return IsOpen();
}

// May be called repeatedly or after a partial Open, since the FFmpeg free calls accept null and
// reset the pointers they are given. sws_freeContext takes its pointer by value, hence the reset
// by hand. Size, times and error text stay.
void VideoDecoder::Close() {
    sws_freeContext(m_Scaler);
    m_Scaler = nullptr;
    av_frame_free(&m_Current);
    av_frame_free(&m_Next);
    av_packet_free(&m_Packet);
    avcodec_free_context(&m_Codec);
    if (m_Format) avformat_close_input(&m_Format);
    m_HasNext = false;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more, because one
// packet may yield several frames or none yet.
bool VideoDecoder::DecodeInto(AVFrame* frame, double& time) {
    for (;;) {
        const int got = avcodec_receive_frame(m_Codec, frame);
        if (got == 0) {
            const int64_t pts = frame->best_effort_timestamp;
            // A frame's time is its own stamp, never before the one on show.
            time = pts == AV_NOPTS_VALUE ? static_cast<double>(m_Decoded) / m_FrameRate
                                         : static_cast<double>(pts - m_StartPts) * m_TimeBase;
            // m_CurrentTime must already be that of the frame before this one: if it is 0.5 and
            // the stamp says 0.4, the new frame gets 0.5. An unstamped fourth frame at 30 per
            // second gets 3/30, or 0.1.
            if (m_Decoded > 0) time = std::max(time, m_CurrentTime);
            ++m_Decoded;
            return true;
        }
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) return Fail("cannot be decoded", got);
        if (m_Draining) return false;
        const int read = av_read_frame(m_Format, m_Packet);
        if (read == AVERROR_EOF) {
            // The null packet tells the decoder that input has ended; the loop then collects the
            // frames it still holds until it reports the end.
            m_Draining = true;
            avcodec_send_packet(m_Codec, nullptr);
            continue;
        }
        if (read < 0) return Fail("cannot be read", read);
        int sent = 0;
        if (m_Packet->stream_index == m_Stream) sent = avcodec_send_packet(m_Codec, m_Packet);
        // Every packet read holds a reference, so those of other streams, such as sound, are
        // released here too.
        av_packet_unref(m_Packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) return Fail("cannot be decoded", sent);
    }
}

void VideoDecoder::Advance() {
    // At the end of the clip the last frame stays on show.
    if (!m_HasNext) return;
    // Swapping pointers avoids copying pictures; the old frame is emptied and reused for
    // look-ahead. The time moves before decoding, as DecodeInto compares against it.
    std::swap(m_Current, m_Next);
    m_CurrentTime = m_NextTime;
    av_frame_unref(m_Next);
    m_HasNext = DecodeInto(m_Next, m_NextTime);
}

bool VideoDecoder::Rewind() {
    if (!IsOpen()) return false;
    // Opening again is the one way back that every container and codec takes the same.
    const std::filesystem::path file = m_File;
    // Gets a copy of the path because Open takes a reference and assigns m_File from it. Success
    // resets both frames and their times.
    return Open(file);
}

void VideoDecoder::ConvertCurrent(RenderTexture& target) {
    if (!IsOpen() || !m_Current->data[0]) return;
    const auto format = static_cast<AVPixelFormat>(m_Current->format);
    // The scaler is reused until the frame's size or format changes. A frame whose size differs
    // from the one found at opening is scaled to that first size.
    m_Scaler = sws_getCachedContext(m_Scaler, m_Current->width, m_Current->height, format, m_Width, m_Height,
                                    AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_Scaler) return;
    // Comes before WritablePixels, since resizing may move the buffer.
    target.Resize(m_Width, m_Height);
    auto pixels = target.WritablePixels();
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    // Bytes per row: a width of 640 gives 2560.
    int strides[4] = {m_Width * 4, 0, 0, 0};
    sws_scale(m_Scaler, m_Current->data, m_Current->linesize, 0, m_Current->height, planes, strides);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (!desc || !(desc->flags & AV_PIX_FMT_FLAG_ALPHA))
        for (uint32_t& p : pixels) p |= 0xFF000000u;  // a picture without alpha is opaque
    // Announced once the alpha is also in place, so the new version stands for a finished picture.
    target.MarkWritten();
}

}  // namespace Engine
