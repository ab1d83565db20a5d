#pragma once
#include <QTextBrowser>
#include <QTextObjectInterface>

#include <utility>
#include <vector>

namespace cofrelis {

// The words of a preview, kept in one buffer of its own: overwritten before the buffer is freed
// or grows, since they are the account's secrets in clear.
class MotsApercu
{
public:
    MotsApercu() = default;
    ~MotsApercu() { effacer(); }
    MotsApercu(const MotsApercu &) = delete;
    MotsApercu &operator=(const MotsApercu &) = delete;

    // A word is written a character at a time, then closed: it becomes one unit, or when not
    // `entier` a unit per character (a code point with the accents that follow it). Returns
    // the number of its first unit and how many it has (none for an empty word).
    void ajouter(QChar c);
    QStringView motEnCours() const;
    std::pair<int, int> finirMot(bool entier);
    QStringView unite(int numero) const;
    int nombre() const { return int(m_fins.size()); }
    // Overwrites every word and forgets them.
    void effacer();

private:
    QString m_texte;
    std::vector<qsizetype> m_fins; // of the units
    qsizetype m_debut = 0;         // of the word being written
};

// The preview of an export file. It shows the file a piece at a time, loading the next piece
// when the reader scrolls near the end, so that a file of any size shows at once. The HTML
// file is decoded from Windows-1252 and rendered; the others are shown as plain text. Nothing
// runs and nothing is loaded from outside: links, pictures and styles are not followed.
// The document holds no text of the file: words, or characters of long words, are objects
// drawn from the preview's own buffer, which is overwritten when the preview is emptied, so that the rich-text engine
// never keeps a secret it would free as it is.
class ApercuExport : public QTextBrowser, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit ApercuExport(QWidget *parent = nullptr);
    ~ApercuExport() override;

    // Shows the file from its beginning (the platform's Navigate2).
    void Navigate2(const QString &chemin, bool html);
    QString fichier() const { return m_chemin; }
    // True once the whole file is shown.
    bool complet() const { return m_fin; }
    // Shows the next piece; false when the whole file is already shown.
    bool chargerSuite();
    // Shows nothing, every word overwritten.
    void vider();
    // The text shown, as a reader sees it.
    QString toPlainText() const;

    QVariant loadResource(int type, const QUrl &nom) override;

    // Drawing of a word or a character.
    QSizeF intrinsicSize(QTextDocument *doc, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int position,
                    const QTextFormat &format) override;

protected:
    void showEvent(QShowEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void suiteSiNecessaire();
    // The piece's text with its words moved to the buffer, each replaced by a mark.
    QString marquerTexte(const QString &texte);
    QString marquerHtml(const QString &texte);
    // Closes the word being written and puts its marks: one for a word of at most
    // `disponible` in that font, one per character for a wider one.
    void marquer(QString &sortie, const QFont &police, qreal disponible);
    // The width of the view's lines.
    qreal largeurTexte() const;
    // The marks of the document from `depuis` become the words' objects, through `c`.
    void remplacerMarques(QTextCursor &c, int depuis);
    QString texteEntre(int debut, int fin) const;

    QString m_chemin;
    bool m_html = false;
    qint64 m_position = 0;
    bool m_fin = true;
    bool m_suiteEnCours = false;
    QByteArray m_entete; // the HTML file's lines up to its table, repeated before each piece
    MotsApercu m_mots;
};

} // namespace cofrelis
