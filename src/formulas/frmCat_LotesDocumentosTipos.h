#pragma once
#include "db/ServerCall.h"
#include "platform/Form.h"

class ListView;
class Toolbar;

// The document types of the current owner kind (IdOpcionDoc): add, rename, delete. Opened by the
// documents list, which stays disabled while it is open.
class frmCat_LotesDocumentosTipos : public Form {
    Q_OBJECT
public:
    frmCat_LotesDocumentosTipos();

    Toolbar* Toolbar1;
    ListView* lvData;

    void GetTiposDocumento();
    void NuevoTipoDocumento();
    void ModificarTipoDocumento();
    void EliminarTipoDocumento();
    // Toolbar button by key: N, M, E, S.
    void pulsar(const QString& clave);

    static constexpr int kMaxNombre = 50;

protected:
    void Load() override { GetTiposDocumento(); }

private:
    // Sends a write; a refusal is shown and the list stays as it is, else the list reloads.
    void Escribir(const db::ServerCall& c);
};
