#pragma once
#include "platform/Form.h"

class ListView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QTreeWidgetItem;

// The main menu: option groups and options from the server, favourites, search, the right check
// before an option opens. Closing it ends the program.
class frmMenu : public Form {
    Q_OBJECT
public:
    frmMenu();

    // Status bar panels 1..5 (user, company connection, version, date, time).
    void setPanel(int n, const QString& texto);
    QString panel(int n) const;

    ListView* lvMenu;
    ListView* lvOpciones;
    QLineEdit* Consulta;
    QLabel* pLogo;
    QLabel* lEmpresa;
    QStatusBar* SBMain;
    QMenu* mnMain;
    QAction* mnFav[2]; // 0 "Agregar a Favoritos", 1 "Eliminar de Favoritos"

    void CargarMenu();
    void CargarOpciones(const QString& grupo);
    void BuscarOpciones();
    // A click on the selected option with the given mouse button (1 left, 2 right).
    void clicOpcion(int boton, const QString& codigo = {});

    // Options run inside the menu.
    void CargarCostosExcel();
    void ConsultarCostoOrden();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void abrirOpcion(const QString& codigo);
    void agregarFavorito();
    void eliminarFavorito();
    void restaurar();
    void actualizarReloj();

    QLabel* paneles_[5];
    QTimer* reloj_;
    int boton_ = 0;      // button of the last press on the option list
    int yPulsada_ = 0;   // pointer position of that press, pixels
    bool segundoClic_ = false; // the press was the second click of a double-click
    bool teclaGrupos_ = false;     // a key is down on the group list
    bool listaFavoritos_ = false; // the option list shows the "Favoritos" group itself
};

// Title of the program's own message boxes.
QString tituloAplicacion();
