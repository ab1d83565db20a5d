#pragma once

class QWidget;

namespace cofrelis {

struct Contexte;

// The quit confirmation: res 120 with Yes and No. Yes ends the program at once (nothing more
// runs, nothing more is saved); No returns and the caller carries on as if nothing happened.
void ConfirmerQuitter(Contexte &contexte, QWidget *parent);

} // namespace cofrelis
