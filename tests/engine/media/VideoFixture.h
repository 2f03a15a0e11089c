/*
 * Encodes small video clips with FFmpeg for the video tests. Each frame is painted as ARGB,
 * converted to the encoder's YUV format, encoded, and written to the container as soon as packets
 * come out. The flag ok carries the first failure past the remaining steps to one common cleanup
 * at the end.
 */
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace MediaTest {

// Fills frame `index` (ARGB pixels, rows from the top).
using FramePainter = std::function<void(int index, std::vector<uint32_t>& argb)>;

// Writes a clip of `frames` frames with libavcodec's encoder; the container comes from the file's
// extension. False when anything fails.
inline bool WriteVideo(const std::filesystem::path& file, AVCodecID codecId, int fps, int frames, const FramePainter& paint,
                       int width, int height) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, nullptr, file.c_str()) < 0 || !format) return false;
    const AVCodec* codec = avcodec_find_encoder(codecId);
    AVStream* stream = codec ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = stream && context;
    if (ok) {
        context->width = width;
        context->height = height;
        // One tick is one frame, so a frame's index can serve as its timestamp.
        context->time_base = AVRational{1, fps};
        context->framerate = AVRational{fps, 1};
        context->pix_fmt = codecId == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        context->gop_size = 2;
        context->bit_rate = 400000;
        // Formats such as MP4 keep the codec setup in the file header instead of in the packets.
        // The encoder has to know this before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The parameters are copied after opening, because opening fills in the codec's extra
        // data.
        ok = avcodec_open2(context, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, context) >= 0;
        // Only a proposal: avformat_write_header may choose another time base, which is why drain
        // converts the timestamps.
        stream->time_base = context->time_base;
    }
    ok = ok && avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // RGB32 is FFmpeg's name for ARGB in a native 32-bit integer, which matches the painter's
    // pixels. The fallback format avoids reading a context that may be null after a failure.
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, ok ? context->pix_fmt : AV_PIX_FMT_YUV420P,
                                        SWS_POINT, nullptr, nullptr, nullptr);
    auto drain = [&] {
        // One frame can yield no packet or several, so this reads until the encoder has nothing
        // more to give.
        while (avcodec_receive_packet(context, packet) == 0) {
            packet->duration = 1;  // one frame each, so the container keeps the last one's length
            // If the muxer chose 1/10240 for a clip of 10 frames a second, timestamp 3 becomes
            // 3072, which is still 0.3 s.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ok = ok && av_interleaved_write_frame(format, packet) >= 0;
        }
    };
    std::vector<uint32_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int i = 0; ok && i < frames; ++i) {
        // av_frame_unref below resets these fields, so they are set again for each frame. The
        // fresh buffer matters because the encoder may still hold the previous one.
        frame->format = context->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        paint(i, rgb);
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(rgb.data())};
        const int strides[1] = {width * 4};
        if (ok) sws_scale(scaler, planes, strides, 0, height, frame->data, frame->linesize);
        frame->pts = i;
        ok = ok && avcodec_send_frame(context, frame) >= 0;
        av_frame_unref(frame);
        if (ok) drain();
    }
    if (ok) {
        // A null frame tells the encoder that the input is over, so it releases the packets it
        // held back. They have to be written before the trailer.
        avcodec_send_frame(context, nullptr);
        drain();
        ok = av_write_trailer(format) >= 0;
    }
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    // avformat_free_context does not close the file, so this comes first, after the trailer has
    // been written.
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

// A clip of solid frames, one ARGB colour each.
inline bool WriteVideo(const std::filesystem::path& file, AVCodecID codecId, int fps, const std::vector<uint32_t>& colours,
                       int width = 64, int height = 48) {
    return WriteVideo(
        file, codecId, fps, static_cast<int>(colours.size()),
        [&](int i, std::vector<uint32_t>& argb) { std::fill(argb.begin(), argb.end(), colours[static_cast<size_t>(i)]); },
        width, height);
}

}  // namespace MediaTest
