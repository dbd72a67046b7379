// vardes-dat: the data-set file from the command line.
//   vardes-dat info FILE        one JSON object: format letter, grid size, counts
//   vardes-dat resave IN OUT    reads IN and writes it to OUT in the current format
// Exit status: 0 done, 1 the file was refused, 2 wrong arguments, 3 OUT not written.
#include <cstdio>
#include <memory>
#include <string>

#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "platform/text.h"

namespace {

using namespace vardes;

std::string Json(const std::string& s) { return text::jsonQuote(s); }

const char* Fallo(FalloLectura f) {
    switch (f) {
    case FalloLectura::NoAbre:
        return "Imposible abrir archivo.";
    case FalloLectura::Incompatible:
        return "Archivo incompatible.";
    case FalloLectura::NoCabe:
        return "Este archivo no cabe en la memoria.";
    case FalloLectura::Ninguno:
        break;
    }
    return "";
}

int Leer(const char* ruta, Modelo& m) {
    ResultadoLectura r = LeerArchivoDatos(ruta, m);
    if (r.ok()) return 0;
    std::fprintf(stderr, "%s: %s (%s)\n", ruta, Fallo(r.fallo), r.detalle.c_str());
    return 1;
}

int Uso() {
    std::fprintf(stderr, "uso: vardes-dat info ARCHIVO | vardes-dat resave ENTRADA SALIDA\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Uso();
    const std::string orden = argv[1];
    std::string sinMemoria;
    auto m = NuevoModelo(&sinMemoria);
    if (!m) {
        std::fprintf(stderr, "vardes-dat: %s\n", sinMemoria.c_str());
        return 1;
    }
    if (orden == "info" && argc == 3) {
        if (int e = Leer(argv[2], *m)) return e;
        int colocadas = 0;
        for (int i = 0; i <= m->UltimaSesion; ++i)
            if (m->ListaSesiones[i].Inicio >= 0) ++colocadas;
        std::printf(
            "{\"archivo\": %s, \"firma\": %s, \"letra\": %s, \"dias\": %d, \"horas\": %d, \"asignaturas\": %d, "
            "\"grupos\": %d, \"profesores\": %d, \"aulas\": %d, \"lineas\": %d, \"sesiones\": %d, \"colocadas\": %d}\n",
            Json(argv[2]).c_str(), Json(text::cp1252ToUtf8(m->FirmaDatos)).c_str(),
            Json(std::string(1, m->FirmaDatos[8])).c_str(), m->Dias, m->Horas, m->NumNomAsg, m->NumGrupos,
            m->NumProfes, m->NumAulas, m->NumAsig, m->UltimaSesion + 1, colocadas);
        return 0;
    }
    if (orden == "resave" && argc == 4) {
        if (int e = Leer(argv[2], *m)) return e;
        std::string error;
        if (!EscribirArchivoDatos(*m, argv[3], &error)) {
            std::fprintf(stderr, "%s: Imposible abrir archivo. (%s)\n", argv[3], error.c_str());
            return 3;
        }
        return 0;
    }
    return Uso();
}
