#pragma once
// Makes a file or a folder read-only for this process where the machine allows it: by its
// mode, and for root, whom modes do not stop, by the immutable attribute. Undone when it goes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace cofrelis::test {

class LectureSeule
{
public:
    explicit LectureSeule(const QString &chemin) : m_chemin(chemin)
    {
        struct stat s;
        if (::stat(QFile::encodeName(chemin).constData(), &s) != 0)
            return;
        m_mode = s.st_mode & 07777;
        ::chmod(QFile::encodeName(chemin).constData(), QFileInfo(chemin).isDir() ? 0555 : 0444);
        if (::geteuid() == 0)
            m_attribut = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), chemin}) == 0;
    }
    ~LectureSeule()
    {
        if (m_attribut)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_chemin});
        if (m_mode >= 0)
            ::chmod(QFile::encodeName(m_chemin).constData(), mode_t(m_mode));
    }
    LectureSeule(const LectureSeule &) = delete;
    LectureSeule &operator=(const LectureSeule &) = delete;

    // True when a write is really refused here.
    bool effective() const
    {
        if (QFileInfo(m_chemin).isDir()) {
            QFile essai(QDir(m_chemin).filePath(QStringLiteral(".essai-ecriture")));
            if (essai.open(QIODevice::WriteOnly)) {
                essai.remove();
                return false;
            }
            return true;
        }
        QFile essai(m_chemin);
        return !essai.open(QIODevice::ReadWrite);
    }

private:
    QString m_chemin;
    int m_mode = -1;
    bool m_attribut = false;
};

} // namespace cofrelis::test
