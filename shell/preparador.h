#pragma once
// The preparation steps the main window runs itself (key assignment when the
// data frame opens; numbering and stacking for a new solution), with the
// working state they keep between calls.
#include <functional>
#include <memory>
#include <string>

#include "core/ui/dialogos.h"

namespace vardes {
struct Modelo;
struct Preparacion;
}

namespace vardes::ui {

class Preparador {
public:
    // Where the steps' messages, status texts and progress go.
    struct Salidas {
        std::function<void(const std::string& texto, Icono icono)> mensaje;
        std::function<void(const std::string& texto)> estado;
        std::function<void(int porcentaje)> progreso;
    };
    explicit Preparador(Salidas salidas);
    ~Preparador();

    // 1 on success, 0 on failure (the step has said why).
    int AsignaClav(Modelo& m);
    int Numerar(Modelo& m);
    int Apila(Modelo& m);
    // The state key assignment keeps between calls (the data-entry frame assigns
    // keys with it too).
    Preparacion& Prep();

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

}  // namespace vardes::ui
