#include "iconeprogramme.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace cofrelis {

QImage ImageIconeProgramme(int taille)
{
    if (!TaillesIconeProgramme().contains(taille))
        return {};
    QFile f(QStringLiteral(":/icone-programme/%1.argb").arg(taille));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pixels = f.readAll();
    if (pixels.size() != qsizetype(taille) * taille * 4)
        return {};
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), taille, taille, taille * 4, QImage::Format_ARGB32)
        .copy();
}

QMap<int, QByteArray> IconeProgrammePng()
{
    QMap<int, QByteArray> png;
    for (int t : TaillesIconeProgramme()) {
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        ImageIconeProgramme(t).save(&tampon, "PNG");
        png.insert(t, octets);
    }
    return png;
}

namespace {

// Reads each size of the icon the first time it is asked for: a dialog's title shows only the
// smallest. It answers as an icon holding every size does.
class MoteurIconeProgramme : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal echelle = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        dessin(rect.size() * echelle).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return dessin(size).actualSize(size, mode, state);
    }
    // The caller asks in device pixels: the drawing is asked the same size at scale 1.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return dessin(size).pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> tailles;
        if (mode == QIcon::Normal && state == QIcon::Off) // as added: the other modes are made from it
            for (int t : TaillesIconeProgramme())
                tailles.append(QSize(t, t));
        return tailles;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("cofrelis-icone-programme"); }
    QIconEngine *clone() const override { return new MoteurIconeProgramme(*this); }

private:
    // The size an icon holding every size picks: the smallest that covers the request, else
    // the largest.
    const QIcon &dessin(const QSize &demande)
    {
        const QList<int> tailles = TaillesIconeProgramme();
        int taille = tailles.last();
        for (int t : tailles)
            if (qint64(t) * t >= qint64(demande.width()) * demande.height()) {
                taille = t;
                break;
            }
        QIcon &icone = (*m_dessins)[taille];
        if (icone.isNull())
            icone.addPixmap(QPixmap::fromImage(ImageIconeProgramme(taille)));
        return icone;
    }

    std::shared_ptr<QMap<int, QIcon>> m_dessins = std::make_shared<QMap<int, QIcon>>();
};

} // namespace

QIcon IconeProgramme()
{
    return QIcon(new MoteurIconeProgramme);
}

} // namespace cofrelis
