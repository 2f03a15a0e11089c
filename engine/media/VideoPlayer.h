#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/VideoDecoder.h"

namespace Engine {

// Plays a video file into a render texture at the clip's own frame rate. Clip time moves with
// the engine clock's unscaled frame time, so a run shows the same frames at the same steps
// whatever the machine, and a video shown over a held game keeps playing. Sound is not played.
class VideoPlayer : public Component {
public:
    std::filesystem::path m_Url;  // the file to play
    bool m_IsLooping = false;
    std::shared_ptr<RenderTexture> m_TargetTexture;

    // At the end of the clip, looping or not; a handler may stop the player or play another file.
    Event<VideoPlayer&> loopPointReached;
    // The file could not be opened or decoded; the text names it.
    Event<VideoPlayer&, const std::string&> errorReceived;

    // Opens the file and shows its first frame in the target (a poster), without playing.
    bool Prepare();
    // From where it stands (the start after Stop or at first).
    void Play();
    void Pause() { m_Playing = false; }
    // Stops, back at the start; the target keeps the last frame shown.
    void Stop();

    bool IsPrepared() const { return m_Decoder.IsOpen(); }
    bool IsPlaying() const { return m_Playing; }
    double Time() const { return m_Time; }
    double FrameRate() const { return m_Decoder.FrameRate(); }
    int Width() const { return m_Decoder.Width(); }
    int Height() const { return m_Decoder.Height(); }
    const std::string& Error() const { return m_Decoder.Error(); }

    // Moves clip time on by `seconds` and shows the frame due then; Update calls it each frame.
    void Step(double seconds);
    void Update() override;

    // A video file's first frame, or none (logged) when it cannot be decoded.
    static std::shared_ptr<Texture> Poster(const std::filesystem::path& file);

private:
    void Show();
    bool Failed();

    VideoDecoder m_Decoder;
    double m_Time = 0;
    bool m_Playing = false;
    uint64_t m_Run = 0;  // moves on every Play, Stop and Prepare: a handler's change ends the step
};

}  // namespace Engine
