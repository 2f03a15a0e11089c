/*
 * Plays a clip by adding elapsed seconds to a clip time and letting the decoder catch up with it.
 * Prepare opens the decoder, Play allows Step to run, and Stop closes the decoder, so a later Play
 * opens the file again. Open, decode and rewind failures all leave through Failed.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Engine {

bool VideoPlayer::Prepare() {
    ++m_Run;
    m_Time = 0;
    if (!m_Decoder.Open(m_Url)) return Failed();
    Show();
    return true;
}

bool VideoPlayer::Failed() {
    m_Playing = false;
    // Copied because Error() returns a reference into the decoder, which a handler may close or
    // reopen while the text is in use.
    const std::string error = m_Decoder.Error();
    errorReceived.Invoke(*this, error);
    return false;
}

void VideoPlayer::Play() {
    if (!IsPrepared() && !Prepare()) return;
    ++m_Run;
    m_Playing = true;
}

void VideoPlayer::Stop() {
    ++m_Run;
    m_Playing = false;
    m_Time = 0;
    m_Decoder.Close();
}

void VideoPlayer::Show() {
    if (m_TargetTexture) m_Decoder.ConvertCurrent(*m_TargetTexture);
}

void VideoPlayer::Update() { Step(GetRuntime().GetClock().UnscaledDeltaTime()); }

void VideoPlayer::Step(double seconds) {
    if (!m_Playing || !IsPrepared()) return;
    // A handler that stops and replays leaves m_Playing true, so only the changed counter reveals
    // it; Pause leaves the counter alone, hence both tests below.
    const uint64_t run = m_Run;
    m_Time += seconds;
    bool moved = false;
    for (;;) {
        // Frames due by now are passed over; only the last of them is converted.
        while (m_Decoder.HasNext() && m_Decoder.NextTime() <= m_Time + 1e-9) {
            m_Decoder.Advance();
            moved = true;
        }
        if (!m_Decoder.Error().empty()) {
            Failed();
            return;
        }
        const double end = m_Decoder.EndTime();
        if (m_Decoder.HasNext() || m_Time + 1e-9 < end) break;
        // The last frame reaches the target before handlers run.
        if (moved) Show();
        moved = false;
        loopPointReached.Invoke(*this);
        if (run != m_Run || !m_Playing) return;  // the handler stopped it or started something else
        if (!m_IsLooping) {
            m_Playing = false;
            m_Time = end;
            return;
        }
        // However far the step went past the end, the clip starts over once.
        m_Time = std::fmod(m_Time - end, end);
        if (!m_Decoder.Rewind()) {
            Failed();
            return;
        }
        // Rewinding changes the current frame, so it needs showing even if no Advance follows.
        moved = true;
    }
    if (moved) Show();
}

std::shared_ptr<Texture> VideoPlayer::Poster(const std::filesystem::path& file) {
    VideoDecoder decoder;
    if (!decoder.Open(file)) return nullptr;
    auto poster = std::make_shared<RenderTexture>(decoder.Width(), decoder.Height());
    decoder.ConvertCurrent(*poster);
    return poster;
}

}  // namespace Engine
