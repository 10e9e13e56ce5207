#include "uParole.h"

#include "uProcessState.h"

#include <QtTextToSpeech/QTextToSpeech>

#include <memory>

namespace {

// The engine is made on first use and only when one is installed: asking an engine that is
// not there would only warn.
class ParoleQt final : public IParole {
public:
    bool disponible() const override
    {
        prepare();
        return m_tts && m_tts->state() != QTextToSpeech::Error;
    }
    void say(const QString &texte) override
    {
        if (disponible())
            m_tts->say(texte);
    }
    void libere() { m_tts.reset(); m_essaye = false; }

private:
    void prepare() const
    {
        if (m_essaye)
            return;
        m_essaye = true;
        if (!QTextToSpeech::availableEngines().isEmpty())
            m_tts = std::make_unique<QTextToSpeech>();
    }
    mutable std::unique_ptr<QTextToSpeech> m_tts;
    mutable bool m_essaye = false;
};

ParoleQt &real()
{
    static ParoleQt instance;
    return instance;
}

IParole *g_service = nullptr;

void reset() { g_service = nullptr; }
const ProcessState::Registration registration(reset);

} // namespace

IParole &Parole() { return g_service ? *g_service : real(); }

void SetParoleService(IParole *service) { g_service = service; }
