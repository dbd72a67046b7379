// The main window's side of printing and reports: the print command, which
// picks the report by what has the focus (the incidents window, a page of the
// data-entry frame or of the solution frame), the printed-words editor, the
// subject timetable and the school's name of the report headers.
#include "shell/impresion_ventana.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QToolButton>
#include <exception>
#include <filesystem>

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/panel_respref.h"
#include "generation/ui/form_incidencias.h"
#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/text.h"
#include "reports/listas_datos.h"
#include "reports/listas_soluc.h"
#include "reports/nombre_centro.h"
#include "reports/ui/form_cambio_idioma.h"
#include "reports/ui/form_nombre_centro.h"
#include "reports/ui/form_vista_previa.h"
#include "reports/ui/impresion_horarios.h"
#include "reports/ui/listados_ui.h"
#include "shell/main_form.h"
#include "solution/filas.h"
#include "solution/ui/marco_soluc.h"
#include "solution/vistas.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

// Reduces either kind of frame to the same PaginaSoluc. `marco` must not be null, since the
// fallback reads its properties directly; PaginaSolucion is called only when there is a solution
// frame.
PaginaSoluc PaginaDelMarco(QWidget* marco, const Modelo& m) {
  PaginaSoluc p;
  if (auto* s = qobject_cast<TMarcoSoluc*>(marco)) {
    // A list or report page prints its list; the comments page prints nothing.
    if (!s->PaginaHorario()) {
      QWidget* pagina = s->PageControl->currentWidget();
      if (pagina == s->TabSinColocar || pagina == s->TabColocadas || pagina == s->TabOtros)
        p.ListaMostrada = s->ListaMostrada;
      // Vista stays 0 here, the number for a page that is no timetable, so PaginaSolucion goes on
      // to the list reports.
      return p;
    }
    // The page the solution window shows and, on a one-entity page, its entity.
    p.Vista = s->VistaActual;
    // A general view shows many entities at once, so its abbreviation stays empty.
    if (VistaHorario(p.Vista) && !VistaGeneral(p.Vista)) {
      const TipoRecurso tipo = TipoDeVista(p.Vista);
      const int e = s->Vista(p.Vista).EntidadActual;
      // An index outside the model's list, such as -1, also leaves the abbreviation empty instead
      // of reading past the list.
      if (e >= 0 && e < m.NumRecursos(tipo)) p.AbrevActual = text::fieldView(m.Lista(tipo)[e].Abrev);
    }
    return p;
  }
  // A property the frame does not have reads as 0 or as an empty text, which ends up as a page
  // with nothing to print.
  p.Vista = marco->property("VistaActual").toInt();
  p.AbrevActual = text::utf8ToCp1252(marco->property("AbrevActual").toString().toStdString());
  p.ListaMostrada = marco->property("ListaMostrada").toString().toStdString();
  return p;
}

// Any kind other than teacher or group gets the rooms table.
TablaDatos& TablaDe(TDataMod& d, TipoRecurso t) {
  return t == TipoRecurso::Profe ? d.TablaProf : t == TipoRecurso::Grupo ? d.TablaGrup : d.TablaAula;
}

// The preference summary grid as it shows: its texts and its column widths in
// screen pixels (a hidden column has none).
informes::RejillaTextos TextosRejilla(const QTableWidget& g) {
  informes::RejillaTextos r;
  // A hidden column keeps its place with width 0, so that widths and cell texts go on sharing the
  // same column index.
  for (int c = 0; c < g.columnCount(); ++c) r.AnchosPx.push_back(g.isColumnHidden(c) ? 0 : g.columnWidth(c));
  for (int f = 0; f < g.rowCount(); ++f) {
    std::vector<std::string>& fila = r.Celdas.emplace_back();
    for (int c = 0; c < g.columnCount(); ++c) {
      const QTableWidgetItem* i = g.item(f, c);
      // QTableWidget returns null for a cell that was never given an item; it counts as an empty
      // text.
      fila.push_back(i ? i->text().toStdString() : std::string());
    }
  }
  return r;
}

// Climbs the parent chain from `w`, which itself counts as inside. A null `w`, when no widget has
// the focus, gives false.
bool Dentro(QWidget* w, QWidget* contenedor) {
  for (; w; w = w->parentWidget())
    if (w == contenedor) return true;
  return false;
}

// Carries out the print and report commands on the main window it refers to. It keeps no state
// between commands: settings, data and focus are read afresh from the window, which must outlive
// it.
class Impresion {
 public:
  explicit Impresion(TMainForm& v) : v_(v) {}

  void FilePrint() {
    try {
      QWidget* activa = QApplication::activeWindow();
      // The incidents window is checked first because it is a window of its own, outside both
      // frames. It is recognised by its object name, so renaming that object would send the
      // command to the frames instead.
      if (activa && activa->objectName() == "FormIncidencias") {
        ImprimirIncidencias(activa, v_.dialogos(), v_.Config, v_.NombreCentro, *v_.DataMod);
        return;
      }
      QWidget* foco = QApplication::focusWidget();
      // The frame holding the focus; without one, the side the window shows.
      const bool enSoluc = v_.MarcoSoluc && Dentro(foco, v_.MarcoSoluc);
      // The data side is printed when it holds the focus, when there is no solution frame, or when
      // neither frame holds the focus and the data buttons are not hidden. For example, with both
      // frames open, the focus elsewhere and those buttons hidden, the solution page is printed.
      const bool datos = v_.MarcoDatos &&
                         (Dentro(foco, v_.MarcoDatos) || !v_.MarcoSoluc || (!enSoluc && !v_.BotonesDatos().isHidden()));
      if (datos)
        PaginaDatos();
      else if (v_.MarcoSoluc)
        PaginaSolucion();
    } catch (const std::exception& e) {
      // Errors from any report end here as a message, since an exception must not travel out
      // through Qt's signal delivery.
      v_.Mensaje("No se ha podido preparar el informe:\n" + QString::fromUtf8(TextoError(e).c_str()), v_.TituloAtencion,
                 Botones::Aceptar, Icono::Error);
    }
  }

  void HorarioAsignatura() {
    TFormSelecAsig f(&v_, v_.dialogos(), Contexto(), v_.CarpetaPrograma);
    TraducirForm(&f);
    v_.dialogos().ejecutar(&f);
  }

  // "Nombre del centro": the name typed is kept for the next runs and shown
  // by every report header and the about box from now on.
  void NombreDelCentro() {
    TFormNombreCentro f(&v_, QString::fromStdString(v_.NombreCentro));
    TraducirForm(&f);
    if (v_.dialogos().ejecutar(&f) != QDialog::Accepted) return;
    // The name changes in memory before it is written, so after a failed save it still holds for
    // the rest of this run.
    v_.NombreCentro = f.Nombre().toStdString();
    std::string error;
    if (!informes::GuardarNombreCentro(v_.CarpetaPrograma, v_.NombreCentro, &error))
      v_.Mensaje("No se ha podido guardar el nombre del centro:\n" + QString::fromStdString(error), v_.TituloAtencion,
                 Botones::Aceptar, Icono::Error);
  }

  void CambioTextos() {
    AbrirCambioTextosImpresion(&v_, v_.Config, v_.Datos.MediasHoras != 0, v_.dialogos());
    // The open solution frames are repainted after the editor returns, whatever was done in it.
    // Slots without a frame are null and are skipped.
    for (auto& m : v_.ListaMarcoSoluc)
      if (m)
        for (QWidget* w : m->findChildren<QWidget*>()) w->update();
  }

 private:
  ContextoImpresion Contexto() const {
    ContextoImpresion c;
    // The context points at the window's own model and settings rather than at copies, so it must
    // not outlive the window.
    c.M = &v_.Datos;
    c.Cfg = &v_.Config;
    c.NombreCentro = v_.NombreCentro;
    try {
      dbf::Table t(v_.DataMod->TablaDepart.Ruta());
      for (t.first(); !t.eof(); t.next()) {
        // Character fields of a DBF table are padded with blanks; the trimmed text is what is
        // offered, and blank records are left out. If reading fails halfway, the departments
        // gathered so far stay in the list.
        std::string d(text::trimRight(t.field("DEP").asString()));
        if (!d.empty()) c.Departamentos.push_back(d);
      }
    } catch (const std::exception&) {
      // Without the departments table the choice is typed.
    }
    return c;
  }

  // Previews a list report: `f` builds the document from the program's settings, taken once here,
  // and from the paper choice the preview supplies.
  void Listado(
      const std::function<informes::Documento(const informes::EntornoInforme&, const informes::EleccionPapel&)>& f) {
    const informes::EntornoInforme e = EntornoPrograma(v_.Config, v_.NombreCentro);
    // The inner function borrows `e` and `f` from this call, so it may run only until
    // PrevisualizarListado returns.
    PrevisualizarListado(&v_, v_.dialogos(), [&](const informes::EleccionPapel& p) { return f(e, p); });
  }

  void Lista(informes::FuenteListas fuente) {
    Listado([&](const auto& e, const auto& p) { return informes::TFormListas(e, p, *v_.DataMod, fuente).Preparar(); });
  }

  void PaginaDatos() {
    auto* marco = qobject_cast<TMarcoDatos*>(v_.MarcoDatos.data());
    if (!marco) return;
    // With the focus in the error grid its list goes first, because PaginaActual would still name
    // the page shown and print that one.
    if (QWidget* errores = marco->RejillaErrores(); errores && errores->hasFocus()) {
      Lista(informes::FuenteListas::Errores);
      return;
    }
    TDataMod& dm = *v_.DataMod;
    switch (marco->PaginaActual()) {
      // The enum is written with its namespaces because this class has a method PaginaDatos, which
      // hides the short name.
      case vardes::ui::PaginaDatos::Conex:
        Listado([&](const auto& e, const auto& p) { return informes::TFormConexPrint(e, p, dm, v_.Datos).Preparar(); });
        break;
      case vardes::ui::PaginaDatos::NomAsg:
        Lista(informes::FuenteListas::NomAsg);
        break;
      case vardes::ui::PaginaDatos::Asig:
        Lista(informes::FuenteListas::Asig);
        break;
      case vardes::ui::PaginaDatos::AsigProf:
        Lista(informes::FuenteListas::AsigProf);
        break;
      case vardes::ui::PaginaDatos::Profes:
      case vardes::ui::PaginaDatos::Grupos:
      case vardes::ui::PaginaDatos::Aulas: {
        const auto pagina = marco->PaginaActual();
        // Only Sí prints the report with the subject lines; any other answer prints the plain list
        // of the same teachers, groups or rooms.
        const bool lineas =
            v_.Mensaje(QString::fromStdString(vardes::Mensaje("SIncluirListAsig", "¿Incluir lista de asignaturas?")),
                       v_.TituloInformacion, Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
        // The two selections run in parallel, one for each answer, and just one of them is used
        // below. A page added to this case needs its own branch in both, or it falls through to
        // the rooms.
        const auto estruct = pagina == vardes::ui::PaginaDatos::Profes   ? informes::PaginaEstruct::Profes
                             : pagina == vardes::ui::PaginaDatos::Grupos ? informes::PaginaEstruct::Grupos
                                                                         : informes::PaginaEstruct::Aulas;
        const auto fuente = pagina == vardes::ui::PaginaDatos::Profes   ? informes::FuenteListas::Prof
                            : pagina == vardes::ui::PaginaDatos::Grupos ? informes::FuenteListas::Grup
                                                                        : informes::FuenteListas::Aula;
        if (lineas)
          Listado([&](const auto& e, const auto& p) { return informes::TFormEstructPr(e, p, dm, estruct).Preparar(); });
        else
          Lista(fuente);
        break;
      }
      case vardes::ui::PaginaDatos::PGA:
        // When the page is not there as the expected type the cast gives null, and nothing is
        // printed.
        if (auto* pga = qobject_cast<TPaginaPGA*>(marco->PaginaHecha(vardes::ui::PaginaDatos::PGA)))
          Listado([&](const auto& e, const auto& p) {
            return informes::TFormListasc(e, p, v_.Datos, pga->Cuadro()).Preparar();
          });
        break;
      case vardes::ui::PaginaDatos::ResPref:
        if (auto* resumen = qobject_cast<TabResPref*>(marco->PaginaHecha(vardes::ui::PaginaDatos::ResPref))) {
          // The grid's texts are copied before the preview opens, so the report keeps what the
          // grid showed when the command was given.
          const informes::RejillaTextos textos = TextosRejilla(*resumen->SGResPref);
          Listado([&](const auto& e, const auto& p) { return informes::TFormListasb(e, p, textos).Preparar(); });
        }
        break;
      default:
        break;  // the other pages print nothing
    }
  }

  void PaginaSolucion() {
    const PaginaSoluc p = PaginaDelMarco(v_.MarcoSoluc, v_.Datos);
    if (VistaHorario(p.Vista)) {
      TablaDatos& tabla = TablaDe(*v_.DataMod, TipoDeVista(p.Vista));
      std::string error;
      // The rows come from the entity's working table. When none are read, because of an error or
      // an empty table, they are taken from the model instead, without a message.
      std::vector<FilaEntidad> filas = LeerFilasTabla(tabla.Ruta(), tabla.Indice(), &error);
      if (filas.empty()) filas = FilasDelModelo(v_.Datos, TipoDeVista(p.Vista));
      ImprimirHorarios(&v_, v_.dialogos(), Contexto(), p.Vista, filas, p.AbrevActual);
      return;
    }
    TDataMod& dm = *v_.DataMod;
    // These two teacher reports need the number of days and hours of the week, unlike the solution
    // lists, which go by name alone. An empty name matches neither branch and prints nothing.
    if (p.ListaMostrada == "infoprof" || p.ListaMostrada == "profdisp") {
      const auto informe =
          p.ListaMostrada == "infoprof" ? informes::InformeProfes::InfoProf : informes::InformeProfes::ProfDisp;
      Listado([&](const auto& e, const auto& papel) {
        return informes::TFormListasE(e, papel, dm, informe, v_.Datos.Dias, v_.Datos.Horas).Preparar();
      });
    } else if (!p.ListaMostrada.empty()) {
      Listado([&](const auto& e, const auto& papel) {
        informes::TFormListasd l(e, papel, dm, p.ListaMostrada);
        // A name the report class does not accept gives an empty document.
        return l.Valida() ? l.Preparar() : informes::Documento{};
      });
    }
  }

  TMainForm& v_;
};

}  // namespace

void TMainForm::ConectarImpresion() {
  // A child object of the window serves as the context of the connections below: when it is
  // destroyed Qt drops them, so no handler runs on a window that is gone.
  auto* impresion = new QObject(this);
  impresion->setObjectName("Impresion");
  // The handlers hold this object by shared pointer, so it lives as long as some connection still
  // carries a copy.
  auto estado = std::make_shared<Impresion>(*this);
  auto accion = [&](Comando c, std::function<void()> f) { connect(&Accion(c), &QAction::triggered, impresion, f); };
  for (Comando c : {Comando::MImprimir0, Comando::MImprimir}) accion(c, [estado] { estado->FilePrint(); });
  connect(&Boton(BotonVentana::SpeedButton9), &QToolButton::clicked, impresion, [estado] { estado->FilePrint(); });
  for (Comando c : {Comando::MCambioTextosImpHorarios0, Comando::MCambioTextosImpHorarios})
    accion(c, [estado] { estado->CambioTextos(); });
  accion(Comando::MHorarioAsignat, [estado] { estado->HorarioAsignatura(); });
  // Read at connection time, so that the name is there before any report is printed or the name
  // dialog is opened.
  NombreCentro = informes::LeerNombreCentro(CarpetaPrograma);
  for (Comando c : {Comando::MNombreCentro0, Comando::MNombreCentro})
    accion(c, [estado] { estado->NombreDelCentro(); });
  // The incidents dialog of a run prints its list through the reports.
  TFormIncidencias::ImprimirIncidencias = [this](TFormIncidencias& f) {
    ImprimirIncidencias(&f, dialogos(), Config, NombreCentro, f.Tablas());
  };
  // Exports start in the folder of the data set open.
  TFormVistaPrevia::CarpetaDatos = [this] {
    const std::string archivo = ArchivoDatos();
    // With no data set file there is no folder to propose, and the text stays empty.
    if (archivo.empty()) return QString();
    std::error_code ec;
    // The error code form does not throw; if the path cannot be resolved, the folder of the name
    // as it stands is used. From a working folder /home/a, "curso/datos.dat" gives /home/a/curso.
    const std::filesystem::path ruta = std::filesystem::absolute(archivo, ec);
    return QString::fromStdString((ec ? std::filesystem::path(archivo) : ruta).parent_path().string());
  };
  // Both hooks are static members that capture this window. Clearing them when the child object
  // goes keeps them from calling into a destroyed window.
  connect(impresion, &QObject::destroyed, [] {
    TFormIncidencias::ImprimirIncidencias = nullptr;
    TFormVistaPrevia::CarpetaDatos = nullptr;
  });
  OrdenesConVentana({Comando::MImprimir0, Comando::MImprimir, BotonVentana::SpeedButton9,
                     Comando::MCambioTextosImpHorarios0, Comando::MCambioTextosImpHorarios, Comando::MHorarioAsignat});
}

}  // namespace vardes::ui
