#include "apercuexport.h"

#include "fichiers.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

namespace cofrelis {

namespace {

// About one screenful and more of any format; a piece ends at a line end.
constexpr qint64 TaillePiece = 48 * 1024;

} // namespace

ApercuExport::ApercuExport(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ApercuExport::suiteSiNecessaire);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ApercuExport::suiteSiNecessaire);
}

QVariant ApercuExport::loadResource(int, const QUrl &)
{
    return {};
}

void ApercuExport::Navigate2(const QString &chemin, bool html)
{
    m_chemin = chemin;
    m_html = html;
    m_position = 0;
    m_fin = false;
    m_entete.clear();
    {
        // Emptying and filling the view change its scroll range: a piece loaded from that
        // signal, inside this one's insertion, would edit the document under its cursor.
        const QScopedValueRollback<bool> enCours(m_suiteEnCours, true);
        clear();
        chargerSuite();
    }
    suiteSiNecessaire();
}

bool ApercuExport::chargerSuite()
{
    if (m_fin)
        return false;
    QFile f(m_chemin);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(m_position)) {
        m_fin = true;
        return false;
    }
    QByteArray piece = f.read(TaillePiece);
    // Complete the last line, and for HTML go on to the next row, so that no row is cut.
    const QByteArray limite = m_html ? QByteArrayLiteral("\r\n<tr>\r\n") : QByteArrayLiteral("\n");
    while (!f.atEnd()) {
        const qsizetype i = piece.indexOf(limite, qMax<qsizetype>(0, piece.size() - TaillePiece / 2));
        if (i >= 0) {
            piece.truncate(i + (m_html ? 2 : 1));
            break;
        }
        const QByteArray encore = f.read(4096);
        if (encore.isEmpty())
            break;
        piece += encore;
    }
    m_position += piece.size();
    m_fin = m_position >= f.size();

    QTextCursor fin(document());
    fin.movePosition(QTextCursor::End);
    if (m_html) {
        if (m_entete.isEmpty()) {
            // The head ends with the table's opening line.
            const qsizetype t = piece.indexOf("<table");
            const qsizetype e = t < 0 ? -1 : piece.indexOf('\n', t);
            m_entete = e < 0 ? QByteArray(" ") : piece.left(e + 1);
            if (e >= 0)
                piece.remove(0, e + 1);
            setHtml(DepuisWindows1252(m_entete + piece + "</table>"));
        } else {
            fin.insertHtml(DepuisWindows1252(m_entete + piece + "</table>"));
        }
    } else {
        QString texte = DepuisWindows1252(piece);
        texte.remove(QLatin1Char('\r'));
        if (texte.endsWith(QLatin1Char('\n')))
            texte.chop(1);
        if (m_position > piece.size())
            texte.prepend(QLatin1Char('\n'));
        fin.insertText(texte);
    }
    return true;
}

void ApercuExport::suiteSiNecessaire()
{
    // A hidden preview has no page to fill: it would read the whole file.
    if (m_suiteEnCours || !isVisible() || viewport()->height() <= 0)
        return;
    const QScrollBar *b = verticalScrollBar();
    // Keep a page ahead of the reader, and fill a preview taller than the text: one piece at a
    // time, the next one after the event loop has laid this one out.
    if (m_fin || b->value() < b->maximum() - 2 * b->pageStep())
        return;
    {
        const QScopedValueRollback<bool> enCours(m_suiteEnCours, true);
        chargerSuite();
    }
    QTimer::singleShot(0, this, &ApercuExport::suiteSiNecessaire);
}

void ApercuExport::showEvent(QShowEvent *event)
{
    QTextBrowser::showEvent(event);
    suiteSiNecessaire();
}

} // namespace cofrelis
