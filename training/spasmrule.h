#ifndef SPASMRULE_H
#define SPASMRULE_H

#include <QtGlobal>

#include <optional>

// The spasms of a training. The controller reverses the pedalling by itself on
// a spasm and waits for the prompt's confirm to resume; the console counts the
// spasms, follows the reversal with its own direction state and stops the
// training after the third.
class SpasmRule
{
public:
    static constexpr int StoppingCount = 3;

    struct Spasm
    {
        int count = 0;               // 1 to 3: the prompt's text and the report's figure
        quint8 resumeDirection = 0;  // direction after the reversal: 1 forward, 0 reverse
        bool stopsTraining = false;  // the third spasm: the training stops after the prompt
    };

    // A record flagging a spasm while no spasm prompt is open (shown or about to
    // be) is a new spasm; direction is the page's current one.
    std::optional<Spasm> onRecord(bool spasmFlag, bool promptOpen, quint8 direction);
    void reset() { m_count = 0; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

#endif // SPASMRULE_H
