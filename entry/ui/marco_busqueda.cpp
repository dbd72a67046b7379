// What the find and replace dialog works on: the active grid of the data-entry
// frame, its selected column and the table it shows.
#include <QScopedValueRollback>

#include "core/ui/form_buscar.h"
#include "entry/propagacion.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

class BusquedaMarco : public TablaBusqueda {
 public:
  explicit BusquedaMarco(TMarcoDatos& m) : m_(m) {}

  QString CampoSeleccionado() override {
    return m_.gridActual_ ? QString::fromStdString(m_.gridActual_->CampoActual()) : QString();
  }
  void SeleccionarCampo(const QString& campo) override {
    if (!m_.gridActual_) return;
    // Showing the row is no edit of it: a pattern emptied by a replace stays
    // as the replace left it.
    const QScopedValueRollback programa(m_.gridActual_->CursorDelPrograma, true);
    m_.gridActual_->SeguirCursor();
    m_.gridActual_->IrACampo(campo.toStdString());
  }
  void Primero() override {
    if (dbf::Table* t = Tabla()) t->first();
  }
  void Siguiente() override {
    if (dbf::Table* t = Tabla()) t->next();
  }
  void Anterior() override {
    if (dbf::Table* t = Tabla()) t->prior();
  }
  bool Fin() override {
    dbf::Table* t = Tabla();
    return !t || t->eof();
  }
  bool Principio() override {
    dbf::Table* t = Tabla();
    return !t || t->bof();
  }
  // While the grid is held (a replace over many rows) the lines' edits are
  // gathered: their sessions are built again once, at the end.
  void DesactivarControles() override {
    m_.propagacion_->AbrirLote();
    if (TablaDatos* t = m_.tablas_->TablaActual) m_.DesactivarControles(*t);
  }
  // The batch closes while the grid is still held, so that what its rebuild
  // leaves breaking a rule is told with the rest of the replace.
  void ActivarControles() override {
    m_.propagacion_->CerrarLote();
    if (TablaDatos* t = m_.tablas_->TablaActual) m_.ActivarControles(*t);
  }
  QString Texto(const QString& campo) override {
    dbf::Table* t = Tabla();
    if (!t || t->recordNumber() <= 0 || t->fieldIndex(campo.toStdString()) < 0) return {};
    return DesdeTabla(t->row().asString(campo.toStdString()));
  }
  QString PonerTexto(const QString& campo, const QString& texto) override {
    TablaDatos* td = m_.tablas_->TablaActual;
    dbf::Table* t = Tabla();
    if (!td || !t || t->recordNumber() <= 0 || t->fieldIndex(campo.toStdString()) < 0) return {};
    QString rechazo;
    try {
      t->edit();
      t->field(campo.toStdString()).setString(ParaTabla(texto));
      // A code that would merge two records, or leave one's users without
      // it, is not taken: the row keeps its own and the caller says why.
      if (const std::string motivo = m_.CodigoRechazadoEnFila(*td, campo.toStdString()); !motivo.empty()) {
        t->cancel();
        rechazo = QString::fromStdString(motivo);
      } else {
        m_.CampoCambiado(*td, campo.toStdString());
        if (t->state() != dbf::Table::State::Browse && !t->post()) t->cancel();
      }
    } catch (const dbf::Error&) {
      t->cancel();
    } catch (const dbf::Abort&) {
      t->cancel();
    }
    // While the controls are held (a replace-all) their activation shows
    // the rows once at the end.
    if (m_.gridActual_ && m_.suspendidas_ == 0) m_.gridActual_->Modelo().Refrescar();
    return rechazo;
  }
  std::any Marca() override {
    dbf::Table* t = Tabla();
    return t ? std::any(t->bookmark()) : std::any();
  }
  void IrAMarca(const std::any& marca) override {
    dbf::Table* t = Tabla();
    if (const auto* b = std::any_cast<dbf::Bookmark>(&marca); t && b) t->gotoBookmark(*b);
  }

 private:
  dbf::Table* Tabla() {
    TablaDatos* t = m_.tablas_->TablaActual;
    return t && t->Active() ? &t->T() : nullptr;
  }
  TMarcoDatos& m_;
};

std::unique_ptr<TablaBusqueda> TMarcoDatos::CrearBusqueda() {
  return std::make_unique<BusquedaMarco>(*this);
}

}  // namespace vardes::ui
