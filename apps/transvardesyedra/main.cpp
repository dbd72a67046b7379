// The Yedra transfer tool. Started by the generator's wizard with a verb and
// the wizard's window handle it runs that direction inside the wizard and
// answers in Vardewin.ini; started otherwise it offers both directions. With
// "--respuestas FILE" it runs without windows, its choices read from FILE;
// "--help" lists the verbs and the answers file's keys.
#include "transfer/common/ui/marco_ventana.h"
#include "transfer/yedra/sin_ventanas.h"
#include "transfer/yedra/ui/tmform.h"

int main(int argc, char** argv) {
  using namespace vardes::transfer;
  return ui::EjecutarHerramienta<yedra::ui::TMForm>(argc, argv, "TransVardesYedra", yedra::EjecutarSinVentanas,
                                                    yedra::Ayuda);
}
