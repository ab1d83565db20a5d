#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace cofrelis {

// The host's store of a control's saved properties. Every read names its default; a write
// names the default too, so that the store may leave out a value equal to it.
class SacProprietes
{
public:
    virtual ~SacProprietes() = default;
    virtual QVariant lire(const QString &nom, const QVariant &defaut) const = 0;
    virtual void ecrire(const QString &nom, const QVariant &valeur, const QVariant &defaut) = 0;
};

// A bag held in memory; values equal to their default are not kept.
class SacProprietesMemoire : public SacProprietes
{
public:
    QVariant lire(const QString &nom, const QVariant &defaut) const override;
    void ecrire(const QString &nom, const QVariant &valeur, const QVariant &defaut) override;

    QVariantMap valeurs; // by lower-case name
};

} // namespace cofrelis
