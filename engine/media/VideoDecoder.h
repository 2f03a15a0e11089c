#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine {

class RenderTexture;

// One video file's picture stream, decoded frame by frame in order with one frame of look-ahead:
// the frame on show (`Current`) and the one after it (`Next`), each with its time in the clip.
class VideoDecoder {
public:
    VideoDecoder() = default;
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    ~VideoDecoder() { Close(); }

    // Opens the file and decodes its first frame into Current and the second into Next; false,
    // with `Error()` naming the file, when it has no decodable picture.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return m_Format != nullptr; }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    double FrameRate() const { return m_FrameRate; }
    const std::string& Error() const { return m_Error; }

    double CurrentTime() const { return m_CurrentTime; }
    bool HasNext() const { return m_HasNext; }
    double NextTime() const { return m_NextTime; }
    // The look-ahead frame goes on show and the one after it is decoded.
    void Advance();
    // Back to the first frame; false when the file cannot be read again.
    bool Rewind();
    // Where the clip ends once the last frame is on show: that frame's time plus one frame.
    double EndTime() const { return m_CurrentTime + 1.0 / m_FrameRate; }
    // The frame on show, scaled into the target at the video's own size.
    void ConvertCurrent(RenderTexture& target);

private:
    bool Fail(const std::string& what, int code = 0);
    // Decodes the next picture into m_Next; false at the end of the stream or on damage.
    bool DecodeInto(AVFrame* frame, double& time);

    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Current = nullptr;
    AVFrame* m_Next = nullptr;
    SwsContext* m_Scaler = nullptr;
    std::filesystem::path m_File;
    int m_Stream = -1;
    int m_Width = 0, m_Height = 0;
    double m_FrameRate = 30;
    double m_TimeBase = 0;
    int64_t m_StartPts = 0;
    int64_t m_Decoded = 0;  // frames decoded since the start: times for frames without any
    bool m_Draining = false;
    bool m_HasNext = false;
    double m_CurrentTime = 0, m_NextTime = 0;
    std::string m_Error;
};

}  // namespace Engine
