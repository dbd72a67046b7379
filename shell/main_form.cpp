#include "shell/main_form.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "core/historia.h"
#include "core/semana.h"
#include "core/sesion_archivos.h"
#include "core/traduccion.h"
#include "core/ui/form_estados.h"
#include "core/ui/qt_modelo.h"
#include "core/ui/traducir_form.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/ventana_datos.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/ui/pagina_depart.h"
#include "shell/archivos_ventana.h"
#include "shell/edicion_ventana.h"
#include "shell/generacion_ventana.h"
#include "shell/iconos.h"
#include "shell/preparador.h"
#include "shell/solucion_ventana.h"
#include "shell/utilidades_ventana.h"
#include "solution/ui/marco_soluc.h"
#include "tables/crear_tablas.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace fs = std::filesystem;

TMainForm::FabricaMarco TMainForm::FabricaMarcoSoluc;

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}

// A scroll area as wide as its contents need, within the width `holgura`
// gives (what the screen leaves beside the rest of the window), and as tall
// as its place allows: what does not fit in height scrolls (and, beside the
// scroll bar, the last pixels of its width), and so do contents wider than
// the screen leaves room for, so that the window never outgrows its screen.
class DesplazamientoVertical : public QScrollArea {
 public:
  DesplazamientoVertical(QWidget* padre, std::function<int()> holgura)
      : QScrollArea(padre), holgura_(std::move(holgura)) {}
  QSize minimumSizeHint() const override {
    QSize s = QScrollArea::minimumSizeHint();
    if (const QWidget* w = widget()) {
      const int contenido = w->minimumSizeHint().width() + 2 * frameWidth();
      s.setWidth(std::max(s.width(), std::min(contenido, holgura_())));
    }
    return s;
  }

 private:
  std::function<int()> holgura_;
};

// Sizes of the size combo of the tool bar.
const int TAMANOS_FUENTE[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Commands whose windows belong to subsystems: present in the menus and tool
// bars, disabled until the wiring of their subsystem marks them held
// (OrdenesConVentana).
const Mando ORDENES_SIN_VENTANA[] = {
    // Guides and wizards (set-up tools, data exchange, generation)
    MenuVentana::MAsistentes1,
    Comando::MAsistenteEntrarDatos1,
    Comando::MAsistenteCombinarHorarios1,
    MenuVentana::MAsistentes2,
    Comando::MAsistenteEntrarDatos2,
    Comando::MAsistenteCombinarHorarios2,
    Comando::MAsistenteGenerar,
    // Reports and printing
    Comando::MImprimir0,
    Comando::MImprimir,
    BotonVentana::SpeedButton9,
    Comando::MCambioTextosImpHorarios0,
    Comando::MCambioTextosImpHorarios,
    Comando::MHorarioAsignat,
    // Data exchange
    Comando::MImportarDatos0,
    Comando::MImportarDatos,
    Comando::MExportar,
    // Templates
    Comando::MConfigurarplantillas0,
    Comando::MConfigurarPlantillas,
    // Departments tools, general parameters
    Comando::MEnviaraDepart,
    Comando::MParametrosGenerales,
    // Generation
    Comando::MReorganizarSistema,
    Comando::MPonerTodas,
    Comando::MPonerNoColocadas,
    Comando::MPonerEditada,
    Comando::MPonerActual,
    Comando::MMoverNoCondic,
    Comando::MMoverMarcadas,
    Comando::MMoverEditada,
    Comando::MMoverActual,
    // Solution view
    Comando::MMarcoSoluciones,
    BotonVentana::SpeedButtonEditar,
    BotonVentana::SpeedButtonCopiar,
    BotonVentana::SpeedButtonQuitar,
    BotonVentana::SpeedButtonPoner,
    BotonVentana::SpeedButtonFijar,
    BotonVentana::SpeedButtonfijartodo,
    BotonVentana::SpeedButtonFijarhorario,
    BotonVentana::SpeedButtonMarcar,
    BotonVentana::SpeedButtonMarcartodo,
    BotonVentana::SpeedButtonPermutar,
    BotonVentana::SpeedButtonIntercambiar,
    BotonVentana::SpeedButtonConfCelda,
    BotonVentana::SpeedButtonCopiaClip,
};

// A row of the menu table. A submenu's items follow it up to its Fin row; a
// row names its object on the start bar (`inicio`) and on the data bar
// (`datos`), -1 where that bar lacks it; `textoInicio` is the start bar's
// caption where it differs. Historia stands for the five recent files.
struct FilaMenu {
  enum class Tipo { Submenu, Fin, Item, Separador, Historia };
  Tipo tipo;
  int inicio = -1, datos = -1;
  const char* texto = nullptr;
  void (TMainForm::*manejador)() = nullptr;
  const char* textoInicio = nullptr;
  QKeyCombination atajo = QKeyCombination();
};

using TipoFila = FilaMenu::Tipo;
using F = TMainForm;

constexpr int I(Comando c) {
  return static_cast<int>(c);
}
constexpr int I(MenuVentana m) {
  return static_cast<int>(m);
}
constexpr FilaMenu Sub(int inicio, int datos, const char* texto) {
  return {TipoFila::Submenu, inicio, datos, texto};
}
constexpr FilaMenu Fin() {
  return {TipoFila::Fin};
}
constexpr FilaMenu Sep(bool inicio = true, bool datos = true) {
  return {TipoFila::Separador, inicio ? 0 : -1, datos ? 0 : -1};
}
// An item of both bars.
constexpr FilaMenu Ambas(Comando inicio, Comando datos, const char* texto, void (F::*m)() = nullptr,
                         const char* textoInicio = nullptr) {
  return {TipoFila::Item, I(inicio), I(datos), texto, m, textoInicio};
}
// An item of the data bar only.
constexpr FilaMenu SoloDatos(Comando c, const char* texto, void (F::*m)() = nullptr,
                             QKeyCombination atajo = QKeyCombination()) {
  return {TipoFila::Item, -1, I(c), texto, m, nullptr, atajo};
}

const FilaMenu MENUS[] = {
    Sub(I(MenuVentana::MArchivos0), I(MenuVentana::MArchivos), "&Archivos"),
    Ambas(Comando::MNuevosdatos0, Comando::MNuevosDatos, "&Nuevos datos"),
    Ambas(Comando::MAbrirDatos0, Comando::MAbrirDatos, "&Abrir datos..."),
    Sub(I(MenuVentana::MHistoria0), I(MenuVentana::MHistoria), "Historia"),
    {TipoFila::Historia, I(Comando::MHist01), I(Comando::MHist1)},
    Fin(),
    SoloDatos(Comando::MSalvarDatos, "&Salvar datos"),
    SoloDatos(Comando::MSalvarDatosComo, "Salvar datos &como..."),
    Sub(I(MenuVentana::MAsistentes1), I(MenuVentana::MAsistentes2), "Asistentes"),
    Ambas(Comando::MAsistenteEntrarDatos1, Comando::MAsistenteEntrarDatos2, "Entrada de datos"),
    Ambas(Comando::MAsistenteCombinarHorarios1, Comando::MAsistenteCombinarHorarios2, "Combinar horarios"),
    Fin(),
    Sep(),
    SoloDatos(Comando::MNuevaSol, "N&ueva Solución"),
    SoloDatos(Comando::MSalvarestadoactual, "Salvar &estado actual"),
    SoloDatos(Comando::MRecuperarEstadosAnteriores, "Recuperar es&tados anteriores"),
    Sep(false, true),
    Ambas(Comando::MImprimir0, Comando::MImprimir, "&Imprimir"),
    Ambas(Comando::MImportarDatos0, Comando::MImportarDatos, "Importar Datos"),
    Sep(),
    Ambas(Comando::MSalir, Comando::MSalir1, "Sal&ir", &F::FileExit),
    Fin(),

    Sub(-1, I(MenuVentana::MEditar), "&Editar"),
    SoloDatos(Comando::MCortar, "Cor&tar", nullptr, Qt::CTRL | Qt::Key_X),
    SoloDatos(Comando::MCopiar, "&Copiar", nullptr, Qt::CTRL | Qt::Key_C),
    SoloDatos(Comando::MPegar, "&Pegar", nullptr, Qt::CTRL | Qt::Key_V),
    SoloDatos(Comando::MBorrar, "&Borrar", nullptr, Qt::CTRL | Qt::Key_Delete),
    Sep(),
    SoloDatos(Comando::MInsertar, "&Inserta línea", nullptr, QKeyCombination(Qt::Key_Insert)),
    SoloDatos(Comando::MSuprimirLinea, "&Suprimir línea", nullptr, Qt::CTRL | Qt::Key_S),
    SoloDatos(Comando::MRecuperarLinea, "&Recuperar línea", nullptr, Qt::CTRL | Qt::Key_R),
    SoloDatos(Comando::MDuplicarLinea, "Duplicar línea"),
    Sep(),
    SoloDatos(Comando::MFiltro, "&Filtro", nullptr, Qt::CTRL | Qt::Key_F),
    SoloDatos(Comando::MBuscar, "B&uscar", nullptr, Qt::CTRL | Qt::Key_U),
    SoloDatos(Comando::MEnviaraDepart, "&Enviar selección a Departamentos"),
    Fin(),

    Sub(-1, I(MenuVentana::MDatos), "&Datos"),
    SoloDatos(Comando::MParametrosGenerales, "&Parámetros generales"),
    SoloDatos(Comando::MMarcoDatos, "&Datos", &F::MMarcoDatosClick),
    Fin(),

    Sub(-1, I(MenuVentana::MGenerar), "&Generar"),
    SoloDatos(Comando::MAsistenteGenerar, "Asistente"),
    Sep(),
    Sub(-1, I(MenuVentana::MPoner), "&Poner"),
    SoloDatos(Comando::MPonerTodas, "&Todas las sesiones"),
    SoloDatos(Comando::MPonerNoColocadas, "Sesiones &no colocadas"),
    SoloDatos(Comando::MPonerEditada, "Sesión &editada"),
    SoloDatos(Comando::MPonerActual, "Sesión &actual (de lista de no colocadas)"),
    Fin(),
    Sub(-1, I(MenuVentana::MMover), "&Mover"),
    SoloDatos(Comando::MMoverNoCondic, "Sesiones que no cumplen las &condiciones"),
    SoloDatos(Comando::MMoverMarcadas, "Sesiones &marcadas"),
    SoloDatos(Comando::MMoverEditada, "Sesión &editada"),
    SoloDatos(Comando::MMoverActual, "Sesión &actual"),
    Fin(),
    Sep(),
    SoloDatos(Comando::MReorganizarSistema, "&Reorganizar sistema"),
    SoloDatos(Comando::MReorganizarAutomat, "&Reorganizar automáticamente", &F::MReorganizarAutomatClick),
    Fin(),

    Sub(-1, I(MenuVentana::MSoluciones), "&Soluciones"),
    SoloDatos(Comando::MMarcoSoluciones, "Nuevo marco de &Soluciones"),
    SoloDatos(Comando::MExportar, "&Exportar"),
    SoloDatos(Comando::MHorarioAsignat, "Horario por asignatura"),
    Fin(),

    Sub(I(MenuVentana::MUtilidades0), I(MenuVentana::MUtilidades), "&Utilidades"),
    Ambas(Comando::MFuente0, Comando::MFuente, "&Fuente", &F::MFuenteClick),
    Ambas(Comando::MCopiaSeguridad0, Comando::MCopiaSeguridad, "&Copia de Seguridad", nullptr, "Copia de &Seguridad"),
    Ambas(Comando::MCambioIdioma0, Comando::MCambioIdioma, "Cambio de &idioma"),
    Ambas(Comando::MCambioTextosImpHorarios0, Comando::MCambioTextosImpHorarios,
          "Cambio de textos en impresión de &horarios"),
    Ambas(Comando::MConfigurarplantillas0, Comando::MConfigurarPlantillas, "Configurar &plantillas", nullptr,
          "&Configurar plantillas"),
    Ambas(Comando::MNombreCentro0, Comando::MNombreCentro, "&Nombre del centro..."),
    Fin(),

    Sub(I(MenuVentana::MAyuda0), I(MenuVentana::MAyuda), "A&yuda"),
    Ambas(Comando::MContenidos0, Comando::MContenidos, "&Contenidos"),
    Ambas(Comando::MComoUsarAyuda0, Comando::MComoUsar, "&Cómo usar la ayuda", nullptr, "Cómo usar la ayuda"),
    Sep(),
    Ambas(Comando::MAcercaDe0, Comando::MAcercaDe, "&Acerca de..."),
    Fin(),
};

}  // namespace

// ---------------------------------------------------------------------------
// What the file commands and the working tables ask of the window

class AvisosTablasVentana : public AvisosTablas {
 public:
  explicit AvisosTablasVentana(TMainForm& v) : v_(v) {}
  std::string Traducir(std::string_view clave, std::string_view defecto) override {
    return vardes::Mensaje(clave, defecto);
  }
  bool PreguntarSiNo(std::string_view texto) override {
    return v_.Mensaje(U(std::string(texto)), v_.TituloAtencion, Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
  }
  void Advertencia(std::string_view texto) override {
    v_.Mensaje(U(std::string(texto)), v_.TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
  }

 private:
  TMainForm& v_;
};

class AnfitrionVentana : public AnfitrionArchivos {
 public:
  explicit AnfitrionVentana(TMainForm& v) : v_(v) {}

  QString Titulo(TituloMensaje t) const {
    switch (t) {
      case TituloMensaje::Atencion:
        return v_.TituloAtencion;
      case TituloMensaje::Advertencia:
        return v_.TituloAdvertencia;
      case TituloMensaje::Informacion:
        return v_.TituloInformacion;
    }
    return v_.TituloAtencion;
  }
  void Mensaje(TituloMensaje t, IconoMensaje i, const std::string& texto) override {
    Icono icono = i == IconoMensaje::Error         ? Icono::Error
                  : i == IconoMensaje::Pregunta    ? Icono::Pregunta
                  : i == IconoMensaje::Informacion ? Icono::Informacion
                                                   : Icono::Exclamacion;
    v_.Mensaje(U(texto), Titulo(t), Botones::Aceptar, icono);
  }
  vardes::Respuesta Preguntar(TituloMensaje t, BotonesPregunta b, const std::string& texto) override {
    Respuesta r = v_.Mensaje(U(texto), Titulo(t), b == BotonesPregunta::SiNo ? Botones::SiNo : Botones::SiNoCancelar,
                             Icono::Pregunta);
    if (r == Respuesta::Si) return vardes::Respuesta::Si;
    if (r == Respuesta::No) return vardes::Respuesta::No;
    // Closing a Yes/No box counts as No; Yes/No/Cancel as Cancel.
    return b == BotonesPregunta::SiNo ? vardes::Respuesta::No : vardes::Respuesta::Cancelar;
  }
  std::optional<fs::path> ElegirArchivoDatos(const fs::path& carpeta) override {
    QString filtro = U(vardes::Mensaje("SArchiDatos", "Archivos de datos de Vardes")) + " (*.dat *.DAT)";
    QString f = v_.dialogos().abrirArchivo(&v_, U(carpeta.string()), filtro);
    if (f.isEmpty()) return std::nullopt;
    // The name is kept as the dialog gives it: on a file system that tells
    // letter cases apart, an upper-cased name could name another file.
    return fs::path(f.toStdString());
  }
  std::optional<fs::path> ElegirArchivoGuardar(const fs::path& carpeta, const fs::path& actual,
                                               const std::string& nombreDatos) override {
    QString filtro = U(vardes::Mensaje("SArchiDatos", "Archivos de datos de Vardes")) + " (" + U(nombreDatos) +
                     ".dat) (*.dat *.DAT)";
    // A name typed without an extension ends in ".DAT"; the file the save will
    // replace is asked about by the save itself, by its name on disk.
    QString f = v_.dialogos().guardarArchivo(&v_, U(carpeta.string()), filtro, U(actual.string()), "DAT", false);
    if (f.isEmpty()) return std::nullopt;
    return fs::path(f.toStdString());
  }
  std::optional<fs::path> ElegirSolucion(const fs::path& carpeta, const std::string& nombreDatos) override {
    QString n = U(nombreDatos);
    QString filtro = U(vardes::Mensaje("SArchiSoluc", "Archivos de soluciones de Vardes")) + " (" + n + ".R\?\? " +
                     n.toUpper() + ".R\?\? " + n.toLower() + ".r\?\?)";
    QString f = v_.dialogos().abrirArchivo(&v_, U(carpeta.string()), filtro);
    if (f.isEmpty()) return std::nullopt;
    return fs::path(f.toStdString());
  }
  void Estado(const std::string& texto) override {
    v_.TextoEstado(U(texto));
    if (!texto.empty() && !espera_) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      espera_ = true;
    } else if (texto.empty() && espera_) {
      QGuiApplication::restoreOverrideCursor();
      espera_ = false;
    }
  }
  void Progreso(int p) override { v_.OvcMeter1->setValue(p); }
  void CerrarVentanas() override { v_.CerrarVentanas(); }
  void CerrarVentanasSolucion() override { v_.CerrarVentanasSolucion(); }
  void EntregarTecleado() override { v_.EntregarTecleado(); }
  void AntesDeGuardar() override {
    for (const auto& marco : v_.ListaMarcoSoluc)
      if (auto* soluc = qobject_cast<TMarcoSoluc*>(marco.data())) soluc->GuardarPaginaComentarios();
  }
  void AbrirMarcoDatos() override { v_.AbrirMarcoDatos(0); }
  void AbrirMarcoSoluc() override { v_.AbrirMarcoSoluc(); }
  void ActualizarTitulo() override { v_.ActualizarTitulo(); }
  void HistoriaCambiada() override { v_.ActualizarHistoria(); }
  void PanelesNuevos() override { v_.PanelesNuevos(); }
  void RecrearTablas() override {
    v_.OlvidarPortapapeles();
    v_.CrearTablasTrabajo();
  }
  void TablasDesdeModelo(const Modelo&, const ResultadoLectura& r) override {
    v_.AnadirDepartamentos(r.departamentos);
    v_.AnadirTextosCelda(r.textosCelda);
  }
  void AnadirTextosCelda(const std::vector<std::string>& textos) override { v_.AnadirTextosCelda(textos); }
  void ParametrosGenerales() override { v_.ParametrosDatosNuevos(); }
  void NuevaSolucion() override { v_.archivos_->NuevaSolucion(); }
  // Step 7 of reading either settings file, and step 3 of writing it.
  void ConfigLeida(const Configuracion& c) override {
    v_.CBSincro->setChecked(c.Sincro != 0);
    v_.FuenteLeida(c.FuenteRejillas);
    v_.Accion(Comando::MReorganizarAutomat).setChecked(c.ReorganizarAutomat != 0);
  }
  void ConfigDeVentana(Configuracion& c) override { v_.TomarConfigVentana(c); }

 private:
  TMainForm& v_;
  bool espera_ = false;
};

// The window as the groups of commands see it.
class EnlaceOrdenes : public VentanaArchivos,
                      public VentanaEdicion,
                      public VentanaGeneracion,
                      public VentanaSoluciones,
                      public VentanaUtilidades {
 public:
  explicit EnlaceOrdenes(TMainForm& v) : v_(v) {}

  QWidget* Ventana() override { return &v_; }
  VentanaPrincipal& Principal() override { return v_; }
  const std::string& NombreCentro() override { return v_.NombreCentro; }
  std::string& SeccionActual() override { return v_.SeccionActual; }
  Dialogos& Preguntas() override { return v_.dialogos(); }
  Modelo& Datos() override { return v_.Datos; }
  Configuracion& Config() override { return v_.Config; }
  const fs::path& CarpetaPrograma() override { return v_.CarpetaPrograma; }
  TDataMod* DataMod() override { return v_.DataMod.get(); }
  SesionArchivos& Sesion() override { return *v_.Sesion; }
  std::string ArchivoDatos() override { return v_.ArchivoDatos(); }
  Preparador& Preparacion() override { return *v_.preparador_; }
  vardes::Preparacion& PreparacionClaves() override { return v_.PreparacionClaves(); }
  QWidget* MarcoDatos() override { return v_.MarcoDatos.data(); }
  ComprobacionDatos* ComprobacionMarco() override { return v_.ComprobacionMarco(); }
  void MostrarErroresMarco() override { v_.MostrarErroresMarco(); }
  void AbrirMarcoDatos() override { v_.AbrirMarcoDatos(0); }
  QPointer<QWidget>& MarcoSoluc() override { return v_.MarcoSoluc; }
  std::vector<QWidget*> MarcosSoluc() override {
    std::vector<QWidget*> marcos;
    for (const auto& m : v_.ListaMarcoSoluc) marcos.push_back(m.data());
    return marcos;
  }
  void AbrirMarcoSoluc() override { v_.AbrirMarcoSoluc(); }
  void ActualizarTitulo() override { v_.ActualizarTitulo(); }
  Respuesta Advertencia(const QString& texto, Botones botones, Icono icono) override {
    return v_.Mensaje(texto, v_.TituloAdvertencia, botones, icono);
  }
  void CerrarVentanasSolucion() override { v_.CerrarVentanasSolucion(); }
  void AbrirAyuda(const QString& pagina) override { v_.AbrirAyuda(pagina); }
  int& Ocupado() override { return v_.ocupado_; }
  int& DesdeAsistente() override { return v_.DesdeAsistente; }
  void TextoEstado(const QString& texto) override { v_.TextoEstado(texto); }
  void LineaSesion(const QString& texto) override {
    if (v_.PanelEstado2) v_.PanelEstado2->setText(texto);
  }
  void SalvarEstado() override { v_.archivos_->SalvarEstado(); }
  QWidget& Parte(Pieza p) override { return v_.Parte(p); }
  QWidget& PanelSol() override { return *v_.PanelSol; }
  QWidget& PanelInfo() override { return *v_.PanelInfo; }
  void MostrarPanelInfo(int ancho) override { v_.MostrarPanelInfo(ancho); }
  int AnchoPanelInfo() override { return v_.AnchoPanelInfo; }
  int AnchoLibreInfo() override {
    return v_.SplitVert->width() - v_.Panel1->minimumSizeHint().width() - v_.SplitVert->handleWidth();
  }

 private:
  TMainForm& v_;
};

// ---------------------------------------------------------------------------
// Creation

namespace {

// Ctrl+U, with which a line edit empties its line on this desktop, is the
// Edit menu's "Buscar" and the solution frame's "Permutar": no box of the
// program loses what it holds to it, whichever box has the focus.
class CajasNoSeVacian : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    if (!qobject_cast<QLineEdit*>(o) && !qobject_cast<QAbstractSpinBox*>(o) && !qobject_cast<QComboBox*>(o))
      return false;
    return EsTeclaVaciarLinea(e);
  }
};

}  // namespace

TMainForm::TMainForm(const OpcionesInicio& opciones) : QMainWindow(nullptr) {
  setObjectName("MainForm");
  setWindowTitle("Vardewin");
  dialogos_ = opciones.dialogos ? opciones.dialogos : std::make_shared<DialogosQt>();
  CarpetaPrograma = opciones.carpetaPrograma.empty() ? paths::programFolder() : opciones.carpetaPrograma;
  carpetaPropia_ = std::make_unique<files::FolderLock>(CarpetaPrograma);
  // The data module comes first: its databases point at the program folder.
  DataMod = std::make_unique<TDataMod>(CarpetaPrograma);
  qApp->installEventFilter(new CajasNoSeVacian(this));
  // Lines held apart come back to the days and hours they stood at, as the
  // settings know the week.
  DataMod->Ajustes = &Config;
  avisosTablas_ = std::make_unique<AvisosTablasVentana>(*this);
  DataMod->Avisos = avisosTablas_.get();
  anfitrion_ = std::make_unique<AnfitrionVentana>(*this);
  Preparador::Salidas salidas;
  salidas.mensaje = [this](const std::string& t, Icono i) { Mensaje(U(t), TituloAtencion, Botones::Aceptar, i); };
  salidas.estado = [this](const std::string& t) { anfitrion_->Estado(t); };
  salidas.progreso = [this](int p) { OvcMeter1->setValue(p); };
  salidas.pregunta = [this](const std::string& t) {
    return Mensaje(U(t), TituloAtencion, Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
  };
  salidas.paneles = [this] { AjustarPaneles(); };
  salidas.dia = [this](int d) { return vardes::NombreDia(Config, d); };
  preparador_ = std::make_unique<Preparador>(std::move(salidas));

  // The window definition, then the creation handler, then the construction
  // code, in the order the program has always started.
  CrearComponentes();
  ComprobarMandos();
  enlaceOrdenes_ = std::make_unique<EnlaceOrdenes>(*this);
  archivos_ = std::make_unique<OrdenesArchivos>(*this, *enlaceOrdenes_);
  edicion_ = std::make_unique<OrdenesEdicion>(*this, *enlaceOrdenes_);
  generacion_ = std::make_unique<OrdenesGeneracion>(*this, *enlaceOrdenes_);
  soluciones_ = std::make_unique<OrdenesSoluciones>(*this, *enlaceOrdenes_, *generacion_);
  utilidades_ = std::make_unique<OrdenesUtilidades>(*this, *enlaceOrdenes_);
  // A maker put in place before (a test's stand-in) is kept.
  if (!FabricaMarcoSoluc) FabricaMarcoSoluc = [](TMainForm& v) { return v.soluciones_->NuevoMarco(); };
  ConectarImpresion();
  ConectarParametros();
  ConectarPaneles();
  ConectarConfiguracion();
  ConectarIntercambio();
  FormCreate();

  MarcoDatos = nullptr;
  MarcoSoluc = nullptr;
  FormBuscar = nullptr;
  ListaMarcoSoluc.fill(nullptr);
  MarcoSolucUsado.fill(0);
  auto reservar = opciones.reservarMemoria ? opciones.reservarMemoria : [](Modelo& m) { return ReservarMemoria(m); };
  modeloReservado_ = reservar(Datos) != 0;
  if (modeloReservado_) {
    Datos.SolucionModificada = 0;
    Datos.DatosModificados = 0;
    Datos.ComprobacionActiva = 1;
    Datos.ClavesPendientes = 1;
    Datos.SesionActual = -1;
    DesdeAsistente = 0;
  } else {
    // Without a model nothing can work: say so; the program then ends.
    TituloAtencion = QString::fromStdString(vardes::Mensaje("SAtencion", "Atención"));
    MemoriaInsuficiente(QString());
  }
}

TMainForm::~TMainForm() {
  // A box that loses the focus as the window goes keeps what it holds: it
  // must find the model and the working tables still there.
  hide();
  FormDestroy();
  CerrarVentanas();
  // The window's widgets go now, while the working tables and the state of
  // the frames they reach still live (the session inspector and the side
  // panels stay in the information panel until then); the window's own
  // destruction would free them after those.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
  DataMod->Avisos = nullptr;
}

void TMainForm::CrearComponentes() {
  resize(1024, 720);

  Menus = new QWidget(this);
  auto* capaMenus = new QVBoxLayout(Menus);
  capaMenus->setContentsMargins(0, 0, 0, 0);
  capaMenus->setSpacing(0);
  MenuInicio = new QMenuBar(Menus);
  MenuInicio->setObjectName("MenuInicio");
  MenuDatos = new QMenuBar(Menus);
  MenuDatos->setObjectName("MenuDatos");
  capaMenus->addWidget(MenuInicio);
  capaMenus->addWidget(MenuDatos);
  MenuDatos->hide();
  setMenuWidget(Menus);
  CrearMenus();

  CrearBotones();

  SplitVert = new QSplitter(Qt::Horizontal, this);
  SplitVert->setObjectName("SplitVert");
  SplitVert->setChildrenCollapsible(false);
  Panel1 = new QWidget(SplitVert);
  Panel1->setObjectName("Panel1");
  auto* capa1 = new QVBoxLayout(Panel1);
  capa1->setContentsMargins(0, 0, 0, 0);
  SplitHor = new QSplitter(Qt::Vertical, Panel1);
  SplitHor->setObjectName("SplitHor");
  SplitHor->setChildrenCollapsible(false);
  capa1->addWidget(SplitHor);
  PanelDat = new QWidget(SplitHor);
  PanelDat->setObjectName("PanelDat");
  {
    // The window's background: a soft gradient behind the frames.
    QLinearGradient fondo(0, 0, 0, 1);
    fondo.setCoordinateMode(QGradient::ObjectMode);
    fondo.setColorAt(0, QColor(226, 233, 242));
    fondo.setColorAt(1, QColor(196, 208, 224));
    QPalette p = PanelDat->palette();
    p.setBrush(QPalette::Window, fondo);
    PanelDat->setPalette(p);
    PanelDat->setAutoFillBackground(true);
  }
  auto* capaDat = new QVBoxLayout(PanelDat);
  capaDat->setContentsMargins(0, 0, 0, 0);
  PanelSol = new QWidget(SplitHor);
  PanelSol->setObjectName("PanelSol");
  auto* capaSol = new QVBoxLayout(PanelSol);
  capaSol->setContentsMargins(0, 0, 0, 0);
  // The side panels are as wide as they need; one taller than the room the
  // window has scrolls instead of making the window taller than the screen.
  DesplazaInfo = new DesplazamientoVertical(SplitVert, [this] {
    // The screen's width, or the window's when it is wider (a screen that
    // cannot hold it), less the window's frame and the data side's least.
    const QScreen* pantalla = screen();
    const int ancho = std::max(pantalla ? pantalla->availableGeometry().width() : width(), width());
    const int marco = isWindow() && isVisible() ? frameGeometry().width() - width() : 0;
    return ancho - marco - Panel1->minimumSizeHint().width() - SplitVert->handleWidth();
  });
  DesplazaInfo->setObjectName("DesplazaInfo");
  DesplazaInfo->setFrameShape(QFrame::NoFrame);
  DesplazaInfo->setWidgetResizable(true);
  DesplazaInfo->viewport()->setAutoFillBackground(false);
  PanelInfo = new QWidget;
  PanelInfo->setObjectName("PanelInfo");
  auto* capaInfo = new QVBoxLayout(PanelInfo);
  capaInfo->setContentsMargins(0, 0, 0, 0);
  DesplazaInfo->setWidget(PanelInfo);
  SplitHor->setStretchFactor(0, 1);
  SplitVert->setStretchFactor(0, 1);
  setCentralWidget(SplitVert);
  connect(SplitHor, &QSplitter::splitterMoved, this, &TMainForm::SplitHorMoved);
  connect(SplitVert, &QSplitter::splitterMoved, this, &TMainForm::SplitVertMoved);

  StatusLine = new QStatusBar(this);
  StatusLine->setObjectName("StatusLine");
  StatusLine->setSizeGripEnabled(true);
  PanelEstado0 = new QLabel(StatusLine);
  PanelEstado0->setObjectName("PanelEstado0");
  PanelEstado0->setMinimumWidth(250);
  PanelEstado0->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  PanelEstado0->setTextFormat(Qt::PlainText);
  OvcMeter1 = new QProgressBar(StatusLine);
  OvcMeter1->setObjectName("OvcMeter1");
  OvcMeter1->setFixedWidth(100);
  OvcMeter1->setRange(0, 100);
  OvcMeter1->setValue(0);
  OvcMeter1->setTextVisible(false);
  OvcMeter1->setMaximumHeight(14);
  PanelEstado2 = new QLabel(StatusLine);
  PanelEstado2->setObjectName("PanelEstado2");
  // At least the panel's own width; wider when the edited session's text needs it.
  PanelEstado2->setMinimumWidth(50);
  PanelEstado2->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  StatusLine->addWidget(PanelEstado0, 1);
  StatusLine->addPermanentWidget(OvcMeter1);
  StatusLine->addPermanentWidget(PanelEstado2);
  setStatusBar(StatusLine);

  RelojRespaldo = new QTimer(this);
  RelojRespaldo->setObjectName("RelojRespaldo");
}

QMenu* TMainForm::NuevoSubmenu(QWidget* padre, MenuVentana id, const char* texto) {
  auto* m = new QMenu(QString::fromUtf8(texto), padre);
  m->setObjectName(Nombre(id));
  menus_[static_cast<std::size_t>(id)] = m;
  if (auto* barra = qobject_cast<QMenuBar*>(padre))
    barra->addMenu(m);
  else if (auto* menu = qobject_cast<QMenu*>(padre))
    menu->addMenu(m);
  return m;
}

namespace {

// Commands that act on the text being edited, or on no data. (The line
// commands that insert, delete or duplicate a row take what is typed in its
// cell first, as every command on the data does.)
bool ActuaSobreLoTecleado(Comando c) {
  switch (c) {
    case Comando::MCortar:
    case Comando::MCopiar:
    case Comando::MPegar:
    case Comando::MBorrar:
    case Comando::MBuscar:
    case Comando::MFiltro:
    case Comando::MContenidos0:
    case Comando::MContenidos:
    case Comando::MComoUsarAyuda0:
    case Comando::MComoUsar:
    case Comando::MAcercaDe0:
    case Comando::MAcercaDe:
      return true;
    default:
      return false;
  }
}

}  // namespace

QAction* TMainForm::NuevaAccion(QMenu* menu, Comando id, const char* texto) {
  auto* a = new QAction(QString::fromUtf8(texto), this);
  a->setObjectName(Nombre(id));
  comandos_[static_cast<std::size_t>(id)] = a;
  // Every other command works on the data set as the user sees it: what is
  // typed in a box or a cell and not yet confirmed goes in first (connected
  // before the command's own handlers, which run after it).
  if (!ActuaSobreLoTecleado(id)) connect(a, &QAction::triggered, this, [this] { EntregarTecleado(); });
  menu->addAction(a);
  return a;
}

void TMainForm::CrearMenus() {
  // Both bars from the one table: the start bar (no data set open) first,
  // then the data bar (from the moment the data frame opens).
  for (QMenuBar* barra : {MenuInicio, MenuDatos}) {
    const bool datos = barra == MenuDatos;
    // The submenus open at this row; null for one this bar lacks.
    std::vector<QMenu*> abiertos;
    for (const FilaMenu& f : MENUS) {
      const int id = datos ? f.datos : f.inicio;
      if (f.tipo == TipoFila::Fin) {
        abiertos.pop_back();
        continue;
      }
      QMenu* menu = abiertos.empty() ? nullptr : abiertos.back();
      const bool presente = id >= 0 && (abiertos.empty() || menu);
      if (f.tipo == TipoFila::Submenu) {
        QWidget* padre = abiertos.empty() ? static_cast<QWidget*>(barra) : menu;
        abiertos.push_back(presente ? NuevoSubmenu(padre, static_cast<MenuVentana>(id), f.texto) : nullptr);
        continue;
      }
      if (!presente) continue;
      if (f.tipo == TipoFila::Separador) {
        menu->addSeparator();
      } else if (f.tipo == TipoFila::Historia) {
        for (int i = 0; i < 5; ++i) {
          QAction* a = NuevaAccion(menu, static_cast<Comando>(id + i), std::to_string(i + 1).c_str());
          a->setVisible(false);
        }
      } else {
        QAction* a = NuevaAccion(menu, static_cast<Comando>(id), !datos && f.textoInicio ? f.textoInicio : f.texto);
        if (f.atajo.key() != Qt::Key_unknown) a->setShortcut(QKeySequence(f.atajo));
        if (f.manejador) connect(a, &QAction::triggered, this, f.manejador);
      }
    }
  }
  Accion(Comando::MReorganizarAutomat).setCheckable(true);
}

void TMainForm::CrearBotones() {
  // The tool bar sits under the menu bar, in the same top strip.
  SpeedBarInicio = new QFrame(Menus);
  SpeedBarInicio->setObjectName("SpeedBarInicio");
  SpeedBarInicio->setFixedHeight(38);
  SpeedBarInicio->setFrameShape(QFrame::StyledPanel);
  SpeedBarInicio->setFrameShadow(QFrame::Raised);
  Menus->layout()->addWidget(SpeedBarInicio);
  auto* capaTira = new QHBoxLayout(SpeedBarInicio);
  capaTira->setContentsMargins(4, 0, 4, 0);
  capaTira->setSpacing(0);
  auto panel = [&](const char* nombre) {
    auto* f = new QFrame(SpeedBarInicio);
    f->setObjectName(nombre);
    auto* capa = new QHBoxLayout(f);
    capa->setContentsMargins(2, 0, 6, 0);
    capa->setSpacing(1);
    capaTira->addWidget(f);
    return f;
  };
  auto boton = [&](QFrame* p, BotonVentana id, Icono24 icono, const char* pista,
                   void (TMainForm::*manejador)() = nullptr) {
    auto* b = new QToolButton(p);
    b->setObjectName(Nombre(id));
    botones_[static_cast<std::size_t>(id)] = b;
    b->setIcon(IconoBoton(icono));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setFixedSize(32, 32);
    // "hint|status text": the first part is the tool tip, the second the
    // text of the status line.
    QStringList partes = QString::fromUtf8(pista).split('|');
    b->setToolTip(partes.value(0));
    b->setStatusTip(partes.value(1, partes.value(0)));
    p->layout()->addWidget(b);
    if (manejador) connect(b, &QToolButton::clicked, this, manejador);
    return b;
  };
  auto separador = [&](QFrame* p) {
    auto* s = new QFrame(p);
    s->setFrameShape(QFrame::VLine);
    s->setFrameShadow(QFrame::Sunken);
    s->setFixedHeight(24);
    p->layout()->addWidget(s);
  };

  PanelSBAbrir = panel("PanelSBAbrir");
  boton(PanelSBAbrir, BotonVentana::SpeedButton4, Icono24::Nuevo, "Datos nuevos|Datos nuevos");
  boton(PanelSBAbrir, BotonVentana::SpeedButton8, Icono24::Abrir, "Abrir datos|Abrir datos");

  PanelSBDatos = panel("PanelSBDatos");
  separador(PanelSBDatos);
  boton(PanelSBDatos, BotonVentana::SpeedButtonCorta, Icono24::Cortar, "Cortar|Cortar");
  boton(PanelSBDatos, BotonVentana::SpeedButtonCopia, Icono24::Copiar, "Copiar|Copiar");
  boton(PanelSBDatos, BotonVentana::SpeedButtonPega, Icono24::Pegar, "Pegar|Pegar");
  boton(PanelSBDatos, BotonVentana::SpeedButtonBusca, Icono24::Buscar, "Buscar|Buscar y/o reemplazar");
  boton(PanelSBDatos, BotonVentana::SpeedButtonFiltro, Icono24::Filtrar, "Filtrar|Filtrar");
  CBSincro = new QCheckBox("Sincro", PanelSBDatos);
  CBSincro->setObjectName("CBSincro");
  PanelSBDatos->layout()->addWidget(CBSincro);
  connect(CBSincro, &QCheckBox::clicked, this, &TMainForm::CBSincroClick);
  OvcFontComboBox = new QFontComboBox(PanelSBDatos);
  OvcFontComboBox->setObjectName("OvcFontComboBox");
  OvcFontComboBox->setToolTip("Fuentes");
  OvcFontComboBox->setStatusTip("Seleccionar fuente");
  OvcFontComboBox->setMaximumWidth(180);
  PanelSBDatos->layout()->addWidget(OvcFontComboBox);
  OvcComboSizeFontBox = new QComboBox(PanelSBDatos);
  OvcComboSizeFontBox->setObjectName("OvcComboSizeFontBox");
  OvcComboSizeFontBox->setEditable(true);
  OvcComboSizeFontBox->setToolTip(QString::fromUtf8("Tamaño"));
  OvcComboSizeFontBox->setStatusTip(QString::fromUtf8("Seleccionar tamaño de fuente"));
  for (int t : TAMANOS_FUENTE) OvcComboSizeFontBox->addItem(QString::number(t));
  OvcComboSizeFontBox->setFixedWidth(56);
  PanelSBDatos->layout()->addWidget(OvcComboSizeFontBox);
  connect(OvcFontComboBox, &QFontComboBox::currentFontChanged, this, &TMainForm::OvcFontComboBoxChange);
  connect(OvcComboSizeFontBox, &QComboBox::textActivated, this, &TMainForm::OvcComboSizeFontBoxChange);

  PanelSBGuardar = panel("PanelSBGuardar");
  separador(PanelSBGuardar);
  boton(PanelSBGuardar, BotonVentana::SpeedButton3, Icono24::Guardar, "Salvar datos|Salvar datos");
  boton(PanelSBGuardar, BotonVentana::SpeedButton5, Icono24::NuevaSolucion, "Solución nueva|Solución nueva");
  boton(PanelSBGuardar, BotonVentana::SpeedButton9, Icono24::Imprimir, "Imprimir|Imprimir");
  separador(PanelSBGuardar);
  boton(PanelSBGuardar, BotonVentana::SBLayout1, Icono24::Layout1, "Ver Datos y Solución|Ver Datos y Solución",
        &TMainForm::LayoutClick);
  boton(PanelSBGuardar, BotonVentana::SBLayout2, Icono24::Layout2, "Ver solo Datos|Ver solo Datos",
        &TMainForm::LayoutClick);
  boton(PanelSBGuardar, BotonVentana::SBLayout3, Icono24::Layout3, "Ver solo Solución|Ver solo Solución",
        &TMainForm::LayoutClick);

  PanelSBSoluc = panel("PanelSBSoluc");
  separador(PanelSBSoluc);
  boton(PanelSBSoluc, BotonVentana::SpeedButtonEditar, Icono24::Editar, "Editar sesión|Editar");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonCopiar, Icono24::Copiar, "Copiar sesión|Copiar");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonQuitar, Icono24::Quitar, "Quitar sesión (cortar)|Quitar(cortar)|");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonPoner, Icono24::Poner, "Poner sesión(Pegar)|Poner(Pegar)");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonFijar, Icono24::Fijar, "Fijar sesión|Fijar sesión");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonfijartodo, Icono24::FijarTodo, "Fijar todo|Fijar todo");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonFijarhorario, Icono24::FijarHorario,
        "Fijar horario completo|Fijar horario completo");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonMarcar, Icono24::Marcar, "Marcar sesión|Marcar");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonMarcartodo, Icono24::MarcarTodo, "Marcar todo|Marcar todo");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonPermutar, Icono24::Permutar, "Permutar|Permutar");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonIntercambiar, Icono24::Intercambiar, "Intercambiar|Intercambiar");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonConfCelda, Icono24::ConfCelda, "Configurar celda|Configurar celda");
  boton(PanelSBSoluc, BotonVentana::SpeedButtonCopiaClip, Icono24::Portapapeles,
        "Copiar|Copiar horarios en el portapapeles de Windows");

  capaTira->addStretch(1);
  // The data side's panel keeps its room while the solution side is active:
  // the buttons after it stay where the user saw them, so that a click meant
  // for one never lands on another.
  auto reservar = [](QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
  };
  reservar(PanelSBDatos);
  // So do the solution's buttons that a page of lists or comments hides.
  for (QToolButton* b : PanelSBSoluc->findChildren<QToolButton*>()) reservar(b);
  PanelSBDatos->hide();
  PanelSBGuardar->hide();
  PanelSBSoluc->hide();
  HabilitarOrdenes();
}

bool TMainForm::OrdenDisponible(const QString& nombre) const {
  const std::optional<Mando> m = MandoDe(nombre.toStdString());
  return m && OrdenDisponible(*m);
}

void TMainForm::OrdenesConVentana(std::initializer_list<Mando> mandos) {
  for (Mando m : mandos) {
    sinVentana_.erase(m);
    HabilitarMando(m, true);
  }
}

void TMainForm::HabilitarOrdenes() {
  for (Mando m : ORDENES_SIN_VENTANA) {
    sinVentana_.insert(m);
    HabilitarMando(m, false);
  }
}

namespace {

// Does `f` to the object of the command, whatever its kind.
template <class Hacer>
void ConMando(const TMainForm& v, Mando m, Hacer&& f) {
  switch (m.tipo) {
    case Mando::Tipo::Comando:
      f(v.Accion(static_cast<Comando>(m.indice)));
      break;
    case Mando::Tipo::Menu:
      f(v.Menu(static_cast<MenuVentana>(m.indice)));
      break;
    case Mando::Tipo::Boton:
      f(v.Boton(static_cast<BotonVentana>(m.indice)));
      break;
  }
}

}  // namespace

void TMainForm::HabilitarMando(Mando m, bool si) {
  ConMando(*this, m, [si](auto& o) { o.setEnabled(si); });
}

QWidget& TMainForm::Parte(Pieza p) const {
  switch (p) {
#define VARDES_PARTE(n) \
  case Pieza::n:        \
    return *n;
    VARDES_PIEZAS(VARDES_PARTE)
#undef VARDES_PARTE
  }
  throw std::logic_error("pieza de la ventana desconocida");
}

void TMainForm::ComprobarMandos() const {
  for (int i = 0; i < NUM_COMANDOS; ++i)
    if (!comandos_[std::size_t(i)]) throw std::logic_error(std::string("Falta la orden ") + Nombre(Comando(i)));
  for (int i = 0; i < NUM_MENUS_VENTANA; ++i)
    if (!menus_[std::size_t(i)]) throw std::logic_error(std::string("Falta el menú ") + Nombre(MenuVentana(i)));
  for (int i = 0; i < NUM_BOTONES_VENTANA; ++i)
    if (!botones_[std::size_t(i)]) throw std::logic_error(std::string("Falta el botón ") + Nombre(BotonVentana(i)));
}

// ---------------------------------------------------------------------------
// Creation handler, activation, closing, destruction

DimensionesVentana TMainForm::Dimensiones() const {
  DimensionesVentana v;
  QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  QRect r = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
  // The window is shown maximised: its size is the screen's.
  v.Ancho = isMaximized() || !isVisible() ? r.width() : width();
  v.Alto = isMaximized() || !isVisible() ? r.height() : height();
  v.AltoPantalla = pantalla ? pantalla->geometry().height() : r.height();
  return v;
}

void TMainForm::FormCreate() {
  FuenteRejillas = QFont();
  Sesion = std::make_unique<SesionArchivos>(Datos, Config, *anfitrion_, CarpetaPrograma);
  Sesion->FijarVentana(Dimensiones());
  Sesion->LeerConfigPrograma();
  AltoPanelSolUsuario = AltoPanelSol;
  ActualizarHistoria();
  // Both side panels stay closed until a data set is open.
  MostrarPanelSol(5);
  MostrarPanelInfo(5);
  if (!CarpetaPropia()) {
    // Another program works in this folder: its working tables and settings
    // stay as they are, and this program ends.
    const QString texto = U(vardes::Mensaje("SCarpetaOcupada",
                                            "Otro programa Vardes está abierto en la carpeta %s y trabaja con sus "
                                            "tablas. Ciérrelo antes de abrir otro en esa carpeta."));
    Mensaje(QString(texto).replace("%s", U(CarpetaPrograma.string())), U(vardes::Mensaje("SAtencion", "Atención")),
            Botones::Aceptar, Icono::Error);
    return;
  }
  CrearTablasTrabajo();
  // The backup check runs between events, at most once a second.
  connect(RelojRespaldo, &QTimer::timeout, this, &TMainForm::RelojIdle);
  RelojRespaldo->start(250);
  AbrirFicheroIdioma(RutaIdioma(CarpetaPrograma, Config.Idioma));
  DiasIdioma = NombresDelIdioma();
  TitulosIdiomaActual = TitulosDelIdioma();
}

void TMainForm::FormDestroy() {
  if (destruido_) return;
  destruido_ = true;
  RelojRespaldo->stop();
  if (CarpetaPropia()) Sesion->SalvarConfigPrograma();
  LiberarMemoria(Datos);
  CerrarFicheroIdioma();
}

void TMainForm::TomarConfigVentana(Configuracion& c) const {
  FuenteDeQFont(FuenteRejillas, c.FuenteRejillas);
  c.ReorganizarAutomat = Datos.ReorganizarAutomat;
  c.Sincro = CBSincro->isChecked() ? 1 : 0;
}

void TMainForm::GuardarConfiguraciones() {
  // The program's own settings; the data set's are saved with it.
  TomarConfigVentana(Config);
  Sesion->SalvarConfigPrograma();
}

void TMainForm::Retraducir() {
  FormActivate();
  // The days and printed words named in the former language's words take
  // the new language's; those of the school's own stay.
  TraducirNombresDias(Config, DiasIdioma);
  DiasIdioma = NombresDelIdioma();
  TraducirTitulos(Config, TitulosIdiomaActual);
  TitulosIdiomaActual = TitulosDelIdioma();
  if (MarcoDatos) {
    TraducirForm(MarcoDatos);
    // The frames' own texts (grid and list titles) are set by code.
    if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data())) marco->TraducirMarco();
    if (Datos.HaySolucion && MarcoSoluc) {
      TraducirForm(MarcoSoluc);
      if (auto* soluc = qobject_cast<TMarcoSoluc*>(MarcoSoluc.data())) soluc->TitularListas();
    }
  }
}

void TMainForm::FormActivate() {
  TraducirForm(this);
  TituloAtencion = U(vardes::Mensaje("SAtencion", "Atención"));
  TituloAdvertencia = U(vardes::Mensaje("SAdvertencia", "Advertencia"));
  TituloInformacion = U(vardes::Mensaje("SInformacion", "Información"));
  // The day names are the data set's: activation leaves them as they are.
  ActualizarTitulo();
}

bool TMainForm::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // The hint of whatever is under the mouse goes to the first panel.
    TextoEstado(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void TMainForm::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(e);
}

void TMainForm::closeEvent(QCloseEvent* e) {
  Ocupado o(ocupado_);
  auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
  // What the data frame still holds of the user's typing reaches the model
  // first, so that the question knows of every change.
  const QPointer<QWidget> foco = QApplication::focusWidget();
  if (marco) marco->AsentarEdiciones();
  // A failed or declined save keeps the program running, as Cancel does,
  // with the data frame as it was: its error list untouched.
  if (!NombreDatos().empty() && !Sesion->PreguntarGuardar(BotonesPregunta::SiNoCancelar)) {
    if (foco) foco->setFocus();
    e->ignore();
    return;
  }
  // The frame closes with the window: its page is committed now.
  if (marco) marco->FormClose();
  e->accept();
}

void TMainForm::FileExit() {
  close();
}

void TMainForm::EntregarTecleado() {
  // A comment typed in a solution frame's comments page is the data set's too.
  for (const auto& soluc : ListaMarcoSoluc)
    if (auto* s = qobject_cast<TMarcoSoluc*>(soluc.data())) s->GuardarPaginaComentarios();
  auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
  if (!marco) return;
  const QPointer<QWidget> foco = QApplication::focusWidget();
  QPointer<QWidget> rejilla;
  for (QWidget* w = foco; w; w = w->parentWidget())
    if (qobject_cast<QAbstractItemView*>(w)) {
      rejilla = w;
      break;
    }
  marco->AsentarEdiciones();
  // A cell's editor is gone with what it held: its grid takes the focus back.
  QWidget* volver = foco && foco->isVisible() ? foco.data() : rejilla.data();
  if (volver && volver->isVisible() && QApplication::focusWidget() != volver) volver->setFocus();
}

// ---------------------------------------------------------------------------
// Window services

void TMainForm::TextoEstado(const QString& texto, bool pintar) {
  PanelEstado0->setText(texto);
  if (pintar) PanelEstado0->repaint();
}

Respuesta TMainForm::Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) {
  return dialogos_->mensaje(this, texto, titulo, botones, icono);
}

std::string TMainForm::ArchivoDatos() const {
  return Sesion ? Sesion->ArchivoDatos().string() : std::string();
}

std::string TMainForm::NombreDatos() const {
  return Sesion ? Sesion->NombreDatos() : std::string();
}

void TMainForm::ActualizarTitulo() {
  // The file every later save writes to, spelt as on disk and with its
  // extension: after a kept state is restored the title names the ".Vnn"
  // file, not the data set's ".DAT".
  const std::string archivo = ArchivoDatos();
  setWindowTitle(archivo.empty() ? QString("Vardewin") : "Vardewin  " + U(archivo));
}

void TMainForm::MemoriaInsuficiente(const QString& marcador) {
  // The blank is joined here: the language file does not keep a trailing one.
  QString texto = U(vardes::Mensaje("SMemoriaInsuf", "MEMORIA INSUFICIENTE"));
  if (!marcador.isEmpty()) texto += " " + marcador;
  Mensaje(texto, TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
}

QMenuBar* TMainForm::MenuActual() const {
  return MenuDatos->isVisibleTo(Menus) ? MenuDatos : MenuInicio;
}

void TMainForm::CerrarVentanas() {
  // The data frame commits its page as it closes (not once the program has
  // let its data go).
  if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data()); marco && !destruido_) marco->FormClose();
  if (MarcoDatos) delete MarcoDatos.data();
  MarcoDatos = nullptr;
  for (int i = 0; i < NUM_MARCOS_SOLUC; ++i) {
    if (ListaMarcoSoluc[static_cast<std::size_t>(i)]) delete ListaMarcoSoluc[static_cast<std::size_t>(i)].data();
    ListaMarcoSoluc[static_cast<std::size_t>(i)] = nullptr;
    MarcoSolucUsado[static_cast<std::size_t>(i)] = 0;
  }
  MarcoSoluc = nullptr;
  MostrarPanelSol(0);
}

void TMainForm::AbrirMarcoDatos(int a) {
  if (MarcoDatos) {
    MarcoDatos->showNormal();
    AjustarPaneles();
    MarcoDatos->raise();
    return;
  }
  PanelSBGuardar->show();
  MenuInicio->hide();
  MenuDatos->show();
  const int hayErrores = Datos.HayErrores;
  if (a == 0) preparador_->AsignaClav(Datos);
  setProperty("Tag", a);
  QWidget* marco = CrearMarcoDatos();
  if (!marco) return;
  marco->setProperty(PROPIEDAD_VENTANA, true);
  MarcoDatos = marco;
  TraducirForm(marco);
  PanelDat->layout()->setContentsMargins(0, 0, 0, 0);
  PanelDat->layout()->addWidget(marco);
  Datos.HayErrores = hayErrores;
  AjustarPaneles();
  marco->show();
  ActivarMarcoDatos();
  if (auto* datos = qobject_cast<TMarcoDatos*>(marco)) datos->RejillaInicial()->setFocus();
}

void TMainForm::AbrirMarcoSoluc() {
  if (!MarcoDatos) AbrirMarcoDatos(0);
  if (!FabricaMarcoSoluc) return;  // no solution view in this program yet
  for (Mando m : {Mando(MenuVentana::MSoluciones), Mando(Comando::MMarcoSoluciones), Mando(Comando::MExportar)})
    HabilitarMando(m, true);
  int i = 0;
  while (i < NUM_MARCOS_SOLUC && MarcoSolucUsado[static_cast<std::size_t>(i)]) ++i;
  if (i == NUM_MARCOS_SOLUC) return;
  QWidget* marco = FabricaMarcoSoluc(*this);
  marco->setProperty(PROPIEDAD_VENTANA, true);
  // In its slot before the panel is sized: the panel shows only with a frame.
  ListaMarcoSoluc[static_cast<std::size_t>(i)] = marco;
  if (i == 0) {
    marco->setParent(PanelSol);
    PanelSol->layout()->addWidget(marco);
    // A timetable in memory is shown, whatever panel height was kept.
    bool colocadas = false;
    for (int s = 0; s <= Datos.UltimaSesion && !colocadas; ++s) colocadas = Datos.ListaSesiones[s].Inicio >= 0;
    if (AltoPanelSol <= 5 && colocadas && !Datos.HayErrores)
      AltoPanelSol = AltoPanelSolUsuario = static_cast<int>((height() - PanelSBAbrir->height()) * 0.5);
    MostrarPanelSol(AltoPanelSol);
  } else {
    marco->setParent(this, Qt::Window | Qt::WindowStaysOnTopHint);
  }
  TraducirForm(marco);
  marco->setProperty("Tag", i);
  MarcoSolucUsado[static_cast<std::size_t>(i)] = 1;
  MarcoSoluc = marco;
  // A frame that closes gives its slot back.
  connect(marco, &QObject::destroyed, this, [this, i] {
    MarcoSolucUsado[static_cast<std::size_t>(i)] = 0;
    ListaMarcoSoluc[static_cast<std::size_t>(i)] = nullptr;
  });
  marco->show();
}

void TMainForm::ActualizarHistoria() {
  std::vector<std::string> entradas = Sesion->Historia();
  for (int i = 1; i <= 5; ++i) {
    QAction& a0 = Accion(static_cast<Comando>(static_cast<int>(Comando::MHist01) + i - 1));
    QAction& a1 = Accion(static_cast<Comando>(static_cast<int>(Comando::MHist1) + i - 1));
    for (QAction* a : {&a0, &a1}) {
      if (i <= static_cast<int>(entradas.size())) {
        QString nombre = U(entradas[static_cast<std::size_t>(i - 1)]);
        a->setData(nombre);
        a->setText(QString(nombre).replace('&', "&&"));
        a->setVisible(true);
      } else {
        a->setData(QVariant());
        a->setVisible(false);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Panels and layout

void TMainForm::MostrarPanelSol(int alto) {
  // The panel shows only while it hosts the first solution frame; its
  // height is kept in AltoPanelSol either way.
  const bool visible = alto > 5 && ListaMarcoSoluc[0];
  PanelSol->setVisible(visible);
  if (visible) {
    int total = SplitHor->height();
    SplitHor->setSizes({std::max(0, total - alto), alto});
  }
}

void TMainForm::MostrarPanelInfo(int ancho) {
  // Likewise for the side panels (preferences, connections, colours,
  // session inspector): shown only while one of them is there.
  const bool visible = ancho > 5 && PanelInfo->layout()->count() > 0;
  PanelInfo->setVisible(visible);
  DesplazaInfo->setVisible(visible);
  if (visible) {
    int total = SplitVert->width();
    SplitVert->setSizes({std::max(0, total - ancho), ancho});
  }
}

void TMainForm::LayoutClick() {
  QString nombre = sender() ? sender()->objectName() : QString();
  const int alto = height() - PanelSBAbrir->height();
  auto poner = [this](int h) {
    AltoPanelSol = AltoPanelSolUsuario = h;
    MostrarPanelSol(h);
  };
  if (nombre == "SBLayout1")
    poner(static_cast<int>(alto * 0.5));
  else if (nombre == "SBLayout2")
    poner(0);
  else if (nombre == "SBLayout3" && Datos.HayErrores == 0)
    poner(alto - 80);
  RenumerarMarco();
}

void TMainForm::MMarcoDatosClick() {
  AnchoPanelInfo = width() - 500;
  MostrarPanelInfo(AnchoPanelInfo);
  AltoPanelSol = AltoPanelSolUsuario = 0;
  MostrarPanelSol(0);
}

void TMainForm::SplitHorMoved() {
  AltoPanelSol = PanelSol->height();
  if (Datos.HayErrores == 0) AltoPanelSolUsuario = AltoPanelSol;
  RenumerarMarco();
}

void TMainForm::SplitVertMoved() {
  AnchoPanelInfo = DesplazaInfo->width();
}

void TMainForm::AjustarPaneles() {
  if (!MarcoDatos) return;
  for (int i = 1; i < NUM_MARCOS_SOLUC; ++i)
    if (MarcoSolucUsado[static_cast<std::size_t>(i)]) return;
  if (Datos.HayErrores) {
    AltoPanelSol = 0;
    MostrarPanelSol(0);
  } else {
    AltoPanelSol = AltoPanelSolUsuario;
    MostrarPanelSol(AltoPanelSol);
  }
  AjustarPanelErroresMarco();
}

void TMainForm::CBSincroClick() {
  Sincronizar();
}

void TMainForm::PanelSolEnter() {
  edicion_->PanelSolEnter();
}

void TMainForm::Sincronizar() {
  soluciones_->Sincronizar();
}

void TMainForm::SesionesRehechas() {
  soluciones_->SesionesRehechas();
}

void TMainForm::MReorganizarAutomatClick() {
  Datos.ReorganizarAutomat = Accion(Comando::MReorganizarAutomat).isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Fonts of the grids

void TMainForm::MFuenteClick() {
  FuenteRejillas = dialogos_->elegirFuente(this, FuenteRejillas);
  QSignalBlocker b1(OvcFontComboBox), b2(OvcComboSizeFontBox);
  OvcFontComboBox->setCurrentFont(FuenteRejillas);
  OvcComboSizeFontBox->setCurrentText(QString::number(FuenteRejillas.pointSize()));
  AplicarFuente();
}

void TMainForm::OvcFontComboBoxChange() {
  FuenteRejillas.setFamily(OvcFontComboBox->currentFont().family());
  AplicarFuente();
}

void TMainForm::OvcComboSizeFontBoxChange() {
  bool ok = false;
  int t = OvcComboSizeFontBox->currentText().trimmed().toInt(&ok);
  if (ok && t > 0) FuenteRejillas.setPointSize(t);
  AplicarFuente();
}

void TMainForm::AplicarFuente() {
  // The grids of the data-entry frame and of the solution frame take the
  // font, with their titles.
  if (auto* datos = qobject_cast<TMarcoDatos*>(MarcoDatos.data())) {
    for (QWidget* w : datos->RejillasConFuente()) w->setFont(FuenteRejillas);
    if (auto* depart = qobject_cast<TPaginaDepart*>(datos->PaginaHecha(PaginaDatos::Depart)))
      for (QWidget* w : depart->Rejillas()) w->setFont(FuenteRejillas);
  }
  if (auto* soluc = qobject_cast<TMarcoSoluc*>(MarcoSoluc.data()))
    for (QWidget* w : soluc->RejillasListas)
      if (w) w->setFont(FuenteRejillas);
}

// ---------------------------------------------------------------------------
// Working tables

void TMainForm::CrearTablasTrabajo() {
  // A table that cannot be made is reported and start-up goes on: the
  // language file, the backup and the rest do not depend on it.
  try {
    CrearTablas(*DataMod);
  } catch (const std::exception& e) {
    QString titulo = TituloAtencion.isEmpty() ? U(vardes::Mensaje("SAtencion", "Atención")) : TituloAtencion;
    Mensaje(U(TextoError(e)), titulo, Botones::Aceptar, Icono::Error);
  }
}

// ---------------------------------------------------------------------------
// Data sets

void TMainForm::CerrarVentanasSolucion() {
  for (int i = 0; i < NUM_MARCOS_SOLUC; ++i) {
    if (ListaMarcoSoluc[static_cast<std::size_t>(i)]) delete ListaMarcoSoluc[static_cast<std::size_t>(i)].data();
    ListaMarcoSoluc[static_cast<std::size_t>(i)] = nullptr;
    MarcoSolucUsado[static_cast<std::size_t>(i)] = 0;
  }
  MarcoSoluc = nullptr;
  MostrarPanelSol(0);
}

void TMainForm::PanelesNuevos() {
  AnchoPanelInfo = width() - 500;
  MostrarPanelInfo(AnchoPanelInfo);
  AltoPanelSol = AltoPanelSolUsuario = static_cast<int>((height() - PanelSBAbrir->height()) * 0.5);
  MostrarPanelSol(AltoPanelSol);
}

void TMainForm::RelojIdle() {
  if (ocupado_ || !Sesion || QApplication::activeModalWidget()) return;
  Ocupado o(ocupado_);
  Sesion->CopiaAutomatica();
}

void TMainForm::FileNew() {
  archivos_->Nuevo();
}

bool TMainForm::AbrirArchivoDatos(const fs::path& ruta) {
  // The message boxes need their titles, which activation reads.
  if (TituloAtencion.isEmpty()) FormActivate();
  Ocupado o(ocupado_);
  if (!Sesion->PreguntarGuardar(BotonesPregunta::SiNoCancelar)) return false;
  return Sesion->AbrirArchivo(ruta);
}

void TMainForm::FuenteLeida(const Fuente& f) {
  FuenteRejillas = QFontDe(f);
  QSignalBlocker b1(OvcFontComboBox), b2(OvcComboSizeFontBox);
  OvcFontComboBox->setCurrentFont(FuenteRejillas);
  OvcComboSizeFontBox->setCurrentText(QString::number(FuenteRejillas.pointSize()));
  AplicarFuente();
}

}  // namespace vardes::ui
