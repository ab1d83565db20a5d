#pragma once
#include "base.h"
#include "serviceui.h"

#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

namespace cofrelis {

// Runs a step that touches the database: a failure ends the program with a clear French
// message rather than escaping into the event loop.
template<class F>
decltype(auto) Garder(ServiceUi &ui, QWidget *parent, F &&etape)
{
    try {
        return std::forward<F>(etape)();
    } catch (const ErreurBase &e) {
        ui.erreurFatale(parent, e.message());
        std::abort(); // not reached: erreurFatale never returns (the compiler cannot see it through the virtual call)
    }
}

// Runs a step that writes to the database. When another program keeps the file locked past the
// wait, or the file cannot be written (a full disk, a read-only file, folder or medium, a disk
// error), the step wrote nothing: the user is told why and may try again once the cause is
// gone. When the file is found damaged (or no longer opens), the step wrote nothing either: the
// user is told. Gives the step's result (true for a step without one), or nothing when the user
// gave up or the file is damaged: the caller then keeps what was typed. Any other failure ends
// the program, as Garder does.
template<class F>
auto GarderEcriture(ServiceUi &ui, QWidget *parent, F &&etape)
{
    using Resultat = std::invoke_result_t<F &>;
    using Issue = std::optional<std::conditional_t<std::is_void_v<Resultat>, bool, Resultat>>;
    for (;;) {
        try {
            if constexpr (std::is_void_v<Resultat>) {
                etape();
                return Issue(true);
            } else {
                return Issue(etape());
            }
        } catch (const BaseOccupee &e) {
            if (!ui.demander(parent, e.message() + QLatin1Char('\n')
                                         + QStringLiteral("Rien n'a été enregistré. Voulez-vous réessayer ?")))
                return Issue();
        } catch (const BaseNonEcrite &e) {
            if (!ui.demander(parent, e.message() + QLatin1Char('\n')
                                         + QStringLiteral("Rien n'a été enregistré et ce que vous avez saisi est "
                                                          "gardé. Voulez-vous réessayer ?")))
                return Issue();
        } catch (const BaseIllisible &e) {
            ui.message(parent, e.message() + QStringLiteral("\n\nRien n'a été enregistré."),
                       ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
            return Issue();
        } catch (const ErreurBase &e) {
            ui.erreurFatale(parent, e.message());
            std::abort(); // not reached, as in Garder
        }
    }
}

} // namespace cofrelis
