#pragma once
// The warnings the program traces under its own logging categories, caught while an object of
// this class lives, with their category in front ("cofrelis.store: ...").
#include <QLoggingCategory>
#include <QStringList>

namespace cofrelis::test {

class TracesCapturees
{
public:
    TracesCapturees()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("cofrelis.*.warning=true"));
        s_active = this;
        m_precedent = qInstallMessageHandler(&TracesCapturees::recevoir);
    }
    ~TracesCapturees()
    {
        qInstallMessageHandler(m_precedent);
        s_active = nullptr;
    }
    TracesCapturees(const TracesCapturees &) = delete;
    TracesCapturees &operator=(const TracesCapturees &) = delete;

    QStringList messages;

private:
    static void recevoir(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
    {
        const QByteArray categorie(contexte.category ? contexte.category : "");
        if (s_active && type == QtWarningMsg && categorie.startsWith("cofrelis."))
            s_active->messages.append(QString::fromLatin1(categorie) + QStringLiteral(": ") + message);
    }

    static inline TracesCapturees *s_active = nullptr;
    QtMessageHandler m_precedent = nullptr;
};

} // namespace cofrelis::test
