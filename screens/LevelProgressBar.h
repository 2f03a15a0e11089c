#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screens/ProgressBarWidget.h"

namespace Tarvo::Tech {

// A numerator/denominator bar: the numerator walks toward its target a few units per frame
// and the widget shows numerator / denominator as a percentage.
class LevelProgressBar : public Engine::Component {
public:
    // Units the numerator moves per frame, whatever the frame time.
    static constexpr float kNumeratorStep = 10.f;

    Engine::Ref<Engine::GameObject> progressBarObj;
    Engine::Ref<ProgressBarWidget> progressBar;
    float denominator = 1;
    float numerator = 0;
    float numeratorTarget = 0;

    void Start() override;
    void Update() override;

    void SetDenominator(float value) { denominator = value; }
    // From the numerator shown now, not from the previous target.
    void IncrementNumeratorBy(float value) { numeratorTarget = numerator + value; }
    void SetNumerator(float value) { numeratorTarget = value; }

    // What the widget shows: 0 while the denominator is 0 or less.
    float Percent() const;
};

}  // namespace Tarvo::Tech
