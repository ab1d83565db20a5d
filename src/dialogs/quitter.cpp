/*
 * Asks the quit question through the context's UI, and quits only on a yes.
 */
#include "quitter.h"

#include "contexte.h"
#include "textes.h"

namespace cofrelis {

void ConfirmerQuitter(Contexte &contexte, QWidget *parent)
{
    if (contexte.ui.demander(parent, Res(120)))
        contexte.ui.quitter();
}

} // namespace cofrelis
