/*
 * Builds a read-only card of captions and figures about the open data set and fills it from the
 * main window's model. The constructor only lays out the labels; the file name and the figures
 * stay blank until Refrescar is called, and it must be called again after the model changes. The
 * rows of FILAS and the values in Refrescar are matched by position alone, so they must keep the
 * same order and length.
 */
#include "shell/resumen_datos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "core/colocacion.h"
#include "shell/main_form.h"

namespace vardes::ui {

namespace {

// Label name and caption of each figure, in display order.
const char* const FILAS[9][2] = {
    {"LDias", "Días de la semana:"},
    {"LHoras", "Horas por día:"},
    {"LNomAsg", "Nombres de asignaturas:"},
    {"LProfes", "Profesores:"},
    {"LGrupos", "Grupos:"},
    {"LAulas", "Aulas:"},
    {"LAsig", "Líneas de asignaturas:"},
    {"LSesiones", "Sesiones:"},
    {"LColocadas", "Sesiones colocadas:"},
};

// Counts the records in use, since a list may hold empty slots among its first n: with n = 3 and
// the middle Id equal to VACIO, the result is 2. A null list or an n of 0 gives 0.
template <typename T>
int Usados(const T* lista, int n) {
    int k = 0;
    for (int i = 0; lista && i < n; ++i)
        if (lista[i].Id != VACIO) ++k;
    return k;
}

}  // namespace

ResumenDatos::ResumenDatos(TMainForm& principal, QWidget* padre) : QFrame(padre), principal_(principal) {
    setObjectName("MarcoResumen");
    // A white card on the panel's background.
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    // Without this a child widget does not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(p);
    setMaximumWidth(560);
    // Maximum keeps the card from growing taller than its contents need; spare height stays
    // outside it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(24, 20, 24, 20);
    LArchivo = new QLabel(this);
    LArchivo->setObjectName("LArchivoResumen");
    QFont f = LArchivo->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    LArchivo->setFont(f);
    LArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capa->addWidget(LArchivo);

    auto* grupo = new QGroupBox(QString::fromUtf8("Conjunto de datos"), this);
    grupo->setObjectName("GBResumen");
    grupo->setFlat(true);
    auto* rejilla = new QGridLayout(grupo);
    rejilla->setContentsMargins(8, 12, 8, 4);
    rejilla->setHorizontalSpacing(24);
    rejilla->setVerticalSpacing(7);
    for (int i = 0; i < 9; ++i) {
        auto* e = new QLabel(QString::fromUtf8(FILAS[i][1]), grupo);
        // The object name goes to the caption; the figure beside it is reached only through
        // valores_.
        e->setObjectName(FILAS[i][0]);
        valores_[i] = new QLabel(grupo);
        valores_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valores_[i]->setMinimumWidth(60);
        rejilla->addWidget(e, i, 0);
        rejilla->addWidget(valores_[i], i, 1);
    }
    // The empty third column takes the spare width, so each figure stays close to its caption.
    rejilla->setColumnStretch(2, 1);
    capa->addWidget(grupo);
}

void ResumenDatos::Refrescar() {
    const Modelo& m = principal_.Datos;
    LArchivo->setText(QString::fromStdString(principal_.ArchivoDatos()));
    const CuentaSesiones cuenta = ContarSesiones(m);
    const int sesiones = cuenta.Sesiones, colocadas = cuenta.Colocadas;
    // Days and hours are taken as they stand, the five lists go through Usados, and both session
    // figures come from the single count above.
    const int cifras[9] = {m.Dias,
                           m.Horas,
                           Usados(m.ListaNomAsg.get(), m.NumNomAsg),
                           Usados(m.ListaProfes.get(), m.NumProfes),
                           Usados(m.ListaGrupos.get(), m.NumGrupos),
                           Usados(m.ListaAulas.get(), m.NumAulas),
                           Usados(m.ListaAsig.get(), m.NumAsig),
                           sesiones,
                           colocadas};
    for (int i = 0; i < 9; ++i) valores_[i]->setText(QString::number(cifras[i]));
}

}  // namespace vardes::ui
