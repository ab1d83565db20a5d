#include "apercuexport.h"

#include "effacement.h"
#include "fichiers.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace cofrelis {

namespace {

// About one screenful and more of any format; a piece ends at a line end.
constexpr qint64 TaillePiece = 48 * 1024;

// A word, or a character of a word too wide for its line, in the document: an object of this
// type whose property holds the unit's number.
constexpr int TypeMot = QTextFormat::UserObject + 1;
constexpr int ProprieteMot = QTextFormat::UserProperty + 1;

// A unit's place in a piece, before the document has its object: three characters of
// the private use area, which no file holds (the files are Windows-1252, the page writes other
// characters as references, and those are decoded into the words).
constexpr char16_t DebutMarques = 0xE000;
constexpr int BaseMarques = 6400; // U+E000 to U+F8FF
constexpr int LongueurMarque = 3;

bool estMarque(QChar c)
{
    return c.unicode() >= DebutMarques && c.unicode() < DebutMarques + BaseMarques;
}

void ajouterMarque(QString &sortie, int numero)
{
    sortie += QChar(char16_t(DebutMarques + numero / BaseMarques / BaseMarques % BaseMarques));
    sortie += QChar(char16_t(DebutMarques + numero / BaseMarques % BaseMarques));
    sortie += QChar(char16_t(DebutMarques + numero % BaseMarques));
}

int lireMarque(QStringView t)
{
    int numero = 0;
    for (int k = 0; k < LongueurMarque; ++k)
        numero = numero * BaseMarques + (t[k].unicode() - DebutMarques);
    return numero;
}

// Cuts the bytes after `taille`, overwritten first.
void tronquer(QByteArray &octets, qsizetype taille)
{
    if (taille < octets.size())
        Ecraser(octets.data() + taille, size_t(octets.size() - taille));
    octets.truncate(taille);
}

// Appends at most `n` bytes of the file.
bool lireEncore(QFile &f, QByteArray &octets, qsizetype n)
{
    PlaceOctets(octets, n);
    const qsizetype avant = octets.size();
    octets.resize(avant + n);
    const qint64 lus = f.read(octets.data() + avant, n);
    tronquer(octets, avant + qMax<qint64>(lus, 0));
    return lus > 0;
}

// A numeric or named reference of the page at `i` ("&lt;", "&#233;"): the character and the
// reference's length; no length when there is none.
std::pair<char32_t, qsizetype> reference(QStringView t, qsizetype i)
{
    const qsizetype fin = t.indexOf(u';', i);
    if (fin < 0 || fin - i > 10)
        return {0, 0};
    const QStringView nom = t.sliced(i + 1, fin - i - 1);
    bool ok = false;
    char32_t c = 0;
    if (nom.startsWith(u"#x") || nom.startsWith(u"#X"))
        c = nom.sliced(2).toUInt(&ok, 16);
    else if (nom.startsWith(u'#'))
        c = nom.sliced(1).toUInt(&ok, 10);
    else {
        static const std::pair<QStringView, char32_t> noms[] = {
            {u"lt", U'<'}, {u"gt", U'>'}, {u"amp", U'&'}, {u"quot", U'"'}, {u"apos", U'\''}, {u"nbsp", U'\u00A0'}};
        for (const auto &[n, caractere] : noms)
            if (nom == n) {
                c = caractere;
                ok = true;
            }
    }
    if (!ok || c > 0x10FFFF)
        return {0, 0};
    return {c, fin + 1 - i};
}

} // namespace

// --- Words ------------------------------------------------------------------------------------

void MotsApercu::ajouter(QChar c)
{
    if (m_texte.size() + 1 > m_texte.capacity()) {
        // The buffer never grows in place: a reallocation would free the old words as they are.
        QString plus;
        plus.reserve(qMax<qsizetype>(4096, 2 * m_texte.capacity()));
        plus.append(m_texte);
        EcraserTexte(m_texte);
        m_texte = std::move(plus);
    }
    m_texte.append(c);
}

QStringView MotsApercu::motEnCours() const
{
    return QStringView(m_texte).sliced(m_debut);
}

std::pair<int, int> MotsApercu::finirMot(bool entier)
{
    const int premier = nombre();
    const qsizetype fin = m_texte.size();
    for (qsizetype i = m_debut; i < fin;) {
        qsizetype j = fin;
        if (!entier) {
            j = i + 1;
            if (m_texte.at(i).isHighSurrogate() && j < fin && m_texte.at(j).isLowSurrogate())
                ++j;
            while (j < fin && m_texte.at(j).isMark()) // an accent drawn apart from its letter would float
                ++j;
        }
        m_fins.push_back(j);
        i = j;
    }
    m_debut = fin;
    return {premier, nombre() - premier};
}

QStringView MotsApercu::unite(int numero) const
{
    if (numero < 0 || size_t(numero) >= m_fins.size())
        return {};
    const qsizetype debut = numero == 0 ? 0 : m_fins[size_t(numero) - 1];
    return QStringView(m_texte).sliced(debut, m_fins[size_t(numero)] - debut);
}

void MotsApercu::effacer()
{
    EcraserTexte(m_texte);
    m_texte.resize(0);
    m_fins.clear();
    m_debut = 0;
}

// --- Preview ----------------------------------------------------------------------------------

ApercuExport::ApercuExport(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ApercuExport::suiteSiNecessaire);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ApercuExport::suiteSiNecessaire);
}

ApercuExport::~ApercuExport()
{
    // The document goes before the words it draws.
    clear();
}

QVariant ApercuExport::loadResource(int, const QUrl &)
{
    return {};
}

void ApercuExport::vider()
{
    clear();
    m_mots.effacer();
    m_position = 0;
    m_fin = true;
    m_entete.clear();
}

void ApercuExport::Navigate2(const QString &chemin, bool html)
{
    {
        // Emptying and filling the view change its scroll range: a piece loaded from that
        // signal, inside this one's insertion, would edit the document under its cursor.
        const QScopedValueRollback<bool> enCours(m_suiteEnCours, true);
        vider();
        m_chemin = chemin;
        m_html = html;
        m_fin = false;
        chargerSuite();
    }
    suiteSiNecessaire();
}

bool ApercuExport::chargerSuite()
{
    if (m_fin)
        return false;
    QFile f(m_chemin);
    // Unbuffered: the file's bytes stay in this function's buffer, overwritten below.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !f.seek(m_position)) {
        m_fin = true;
        return false;
    }
    QByteArray piece;
    lireEncore(f, piece, TaillePiece);
    // Complete the last line, and for HTML go on to the next row, so that no row is cut.
    const QByteArray limite = m_html ? QByteArrayLiteral("\r\n<tr>\r\n") : QByteArrayLiteral("\n");
    while (!f.atEnd()) {
        const qsizetype i = piece.indexOf(limite, qMax<qsizetype>(0, piece.size() - TaillePiece / 2));
        if (i >= 0) {
            tronquer(piece, i + (m_html ? 2 : 1));
            break;
        }
        if (!lireEncore(f, piece, 4096))
            break;
    }
    const bool premiere = m_position == 0;
    m_position += piece.size();
    m_fin = m_position >= f.size();

    qsizetype debutTexte = 0;
    if (m_html && m_entete.isEmpty()) {
        // The head ends with the table's opening line.
        const qsizetype t = piece.indexOf("<table");
        const qsizetype e = t < 0 ? -1 : piece.indexOf('\n', t);
        m_entete = e < 0 ? QByteArray(" ") : piece.left(e + 1);
        debutTexte = e + 1;
    }
    QString texte = DepuisWindows1252(QByteArray::fromRawData(piece.constData() + debutTexte, piece.size() - debutTexte));
    EcraserOctets(piece);
    QString marques = m_html ? marquerHtml(texte) : marquerTexte(texte);
    EcraserTexte(texte);

    if (m_html && premiere)
        setHtml(DepuisWindows1252(m_entete) + QStringLiteral("</table>")); // the page's background and font
    // One edit: the document is laid out once its characters are objects, never with the marks.
    QTextCursor fin(document());
    fin.movePosition(QTextCursor::End);
    fin.beginEditBlock();
    const int depuis = fin.position();
    if (m_html) {
        fin.insertHtml(DepuisWindows1252(m_entete) + marques + QStringLiteral("</table>"));
    } else {
        if (marques.endsWith(QLatin1Char('\n')))
            marques.chop(1);
        if (!premiere)
            marques.prepend(QLatin1Char('\n'));
        fin.insertText(marques);
    }
    remplacerMarques(fin, depuis);
    fin.endEditBlock();
    // The view's own cursor stood where the first piece went in, and moved to its end with it.
    if (premiere)
        moveCursor(QTextCursor::Start);
    return true;
}

qreal ApercuExport::largeurTexte() const
{
    // The vertical scroll bar comes with the text: its room is kept from the start.
    const int barre = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return viewport()->width() - barre - 2 * document()->documentMargin();
}

void ApercuExport::marquer(QString &sortie, const QFont &police, qreal disponible)
{
    // The layout may end a line after any object: a word that fits its line is one object and
    // moves whole to the next line; a wider one is an object per character and breaks where
    // the line ends, as text too wide for its line does.
    const QStringView mot = m_mots.motEnCours();
    const bool entier = QFontMetricsF(police).horizontalAdvance(QString::fromRawData(mot.data(), mot.size())) <= disponible;
    const auto [premier, nombre] = m_mots.finirMot(entier);
    for (int k = 0; k < nombre; ++k)
        ajouterMarque(sortie, premier + k);
}

QString ApercuExport::marquerTexte(const QString &texte)
{
    const QFont police = document()->defaultFont();
    const qreal disponible = largeurTexte();
    QString sortie;
    sortie.reserve(texte.size() / 2);
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case '\r':
            break;
        case ' ':
        case '\t':
        case '\n':
            marquer(sortie, police, disponible);
            sortie += c;
            break;
        default:
            m_mots.ajouter(c);
        }
    }
    marquer(sortie, police, disponible);
    return sortie;
}

QString ApercuExport::marquerHtml(const QString &texte)
{
    // Each cell is a share of the page's width ("width='13%'", or seven or eight columns
    // spanned). Its labels are a step below the page's font, its values in it: a word is
    // measured in the larger one.
    const QFont police = document()->defaultFont();
    static const QRegularExpression largeurCellule(QStringLiteral("width='(\\d+)%'"));
    qreal disponible = largeurTexte();
    QString sortie;
    sortie.reserve(texte.size());
    const QStringView t(texte);
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == u'<') {
            // The page's tags hold no value: they go as they are.
            qsizetype fin = t.indexOf(u'>', i);
            fin = fin < 0 ? t.size() : fin + 1;
            marquer(sortie, police, disponible);
            const QStringView balise = t.sliced(i, fin - i);
            if (balise.startsWith(u"<td")) {
                const QRegularExpressionMatch m = largeurCellule.match(balise);
                const qreal part = m.hasMatch() ? m.captured(1).toDouble() : balise.contains(u"colspan='7'") ? 94 : 100;
                disponible = largeurTexte() * part / 100;
            }
            sortie += balise;
            i = fin;
            continue;
        }
        char32_t u = c.unicode();
        qsizetype longueur = 1;
        if (c == u'&') {
            const auto [caractere, n] = reference(t, i);
            if (n > 0) {
                u = caractere;
                longueur = n;
            }
        }
        i += longueur;
        if (u == 0xA0 && longueur > 1) {
            // The page's own spacing, "&nbsp;": kept in the page.
            marquer(sortie, police, disponible);
            sortie += QStringLiteral("&nbsp;");
        } else if (u == ' ' || u == '\t' || u == '\r' || u == '\n') {
            // White space separates words; the page shows any run of it as one space.
            marquer(sortie, police, disponible);
            sortie += u == '\n' && longueur == 1 ? QLatin1Char('\n') : QLatin1Char(' ');
        } else if (QChar::requiresSurrogates(u)) {
            m_mots.ajouter(QChar(QChar::highSurrogate(u)));
            m_mots.ajouter(QChar(QChar::lowSurrogate(u)));
        } else {
            m_mots.ajouter(QChar(char16_t(u)));
        }
    }
    marquer(sortie, police, disponible);
    return sortie;
}

void ApercuExport::remplacerMarques(QTextCursor &c, int depuis)
{
    document()->documentLayout()->registerHandler(TypeMot, this);
    struct Marque
    {
        int position;
        int numero;
        QTextCharFormat format;
    };
    std::vector<Marque> marques;
    for (QTextBlock b = document()->findBlock(depuis); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString t = f.text();
            for (qsizetype k = 0; k + LongueurMarque <= t.size();) {
                if (!estMarque(t[k])) {
                    ++k;
                    continue;
                }
                marques.push_back({f.position() + int(k), lireMarque(QStringView(t).sliced(k)), f.charFormat()});
                k += LongueurMarque;
            }
        }

    // From the end, so that the positions before stay where they were.
    for (auto m = marques.rbegin(); m != marques.rend(); ++m) {
        QTextCharFormat f = m->format;
        // The font as the page sized it, made explicit: the unit is measured from the format.
        f.setFont(m->format.font());
        f.clearProperty(QTextFormat::FontSizeAdjustment);
        f.setObjectType(TypeMot);
        f.setProperty(ProprieteMot, m->numero);
        f.setVerticalAlignment(QTextCharFormat::AlignBaseline);
        c.setPosition(m->position);
        c.setPosition(m->position + LongueurMarque, QTextCursor::KeepAnchor);
        c.insertText(QString(QChar::ObjectReplacementCharacter), f);
    }
}

namespace {

QFont policeMot(const QTextDocument *doc, const QTextFormat &format)
{
    return format.toCharFormat().font().resolve(doc->defaultFont());
}

// The unit as a string over the buffer, without a copy; valid while the buffer is unchanged.
QString surLeTampon(QStringView unite)
{
    return QString::fromRawData(unite.data(), unite.size());
}

} // namespace

QSizeF ApercuExport::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QFontMetricsF m(policeMot(doc, format));
    return {m.horizontalAdvance(surLeTampon(m_mots.unite(format.intProperty(ProprieteMot)))), m.height()};
}

void ApercuExport::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int position,
                              const QTextFormat &format)
{
    const QFont police = policeMot(doc, format);
    const QTextCursor selection = textCursor();
    const bool choisi = selection.hasSelection() && position >= selection.selectionStart()
                        && position < selection.selectionEnd();
    QColor couleur = palette().color(QPalette::Text);
    if (choisi) {
        painter->fillRect(rect, palette().brush(QPalette::Highlight));
        couleur = palette().color(QPalette::HighlightedText);
    } else if (format.toCharFormat().foreground().style() != Qt::NoBrush) {
        couleur = format.toCharFormat().foreground().color();
    }
    painter->save();
    painter->setFont(police);
    painter->setPen(couleur);
    painter->drawText(QPointF(rect.left(), rect.top() + QFontMetricsF(police).ascent()),
                      surLeTampon(m_mots.unite(format.intProperty(ProprieteMot))));
    painter->restore();
}

QString ApercuExport::texteEntre(int debut, int fin) const
{
    QString texte;
    bool premier = true;
    for (QTextBlock b = document()->findBlock(debut); b.isValid() && b.position() <= fin; b = b.next()) {
        if (!premier)
            texte += QLatin1Char('\n');
        premier = false;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int a = qMax(debut, f.position()), z = qMin(fin, f.position() + f.length());
            if (a >= z)
                continue;
            const QTextCharFormat format = f.charFormat();
            if (format.objectType() == TypeMot) {
                texte += m_mots.unite(format.intProperty(ProprieteMot));
                continue;
            }
            for (const QChar c : f.text().sliced(a - f.position(), z - a)) {
                if (c == QChar::Nbsp)
                    texte += QLatin1Char(' ');
                else if (c == QChar::LineSeparator)
                    texte += QLatin1Char('\n');
                else
                    texte += c;
            }
        }
    }
    return texte;
}

QString ApercuExport::toPlainText() const
{
    return texteEntre(0, document()->characterCount());
}

QMimeData *ApercuExport::createMimeDataFromSelection() const
{
    auto *donnees = new QMimeData;
    const QTextCursor c = textCursor();
    donnees->setText(texteEntre(c.selectionStart(), c.selectionEnd()));
    return donnees;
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
