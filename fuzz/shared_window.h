#pragma once

// The started program that the inputs of a window fuzz target share, like a user opening file after file in one
// window: a fresh window costs far more than an input, so it is started anew only every few hundred inputs, which
// keeps the state that builds up between inputs bounded.

#include <memory>

template <typename Window>
class SharedWindow {
public:
    static constexpr int kInputsPerStart = 256;

    // start: makes a started window and checks it.
    using Start = std::unique_ptr<Window> (*)();
    explicit SharedWindow(Start start) : m_start(start) {}

    // The window for the next input, started anew first on every kInputsPerStart-th input.
    Window& next() {
        if (m_inputs++ % kInputsPerStart == 0) restart();
        return *m_window;
    }

    // Closes the window there is, then starts another.
    void restart() {
        m_window.reset();
        m_window = m_start();
    }

    bool beforeFirstInput() const { return m_inputs == 0; }

private:
    Start m_start;
    std::unique_ptr<Window> m_window;
    int m_inputs = 0;
};
