// The catalog lists whose "Modificar" opens the selected record whenever the list holds any: right after
// opening, the first record is current and highlighted, so "Modificar" opens it at once.
#include "CatalogosTest.h"
#include "Foco.h"
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_GastosData.h"
#include "catalogs/frmCat_OperariosCon.h"
#include "catalogs/frmCat_OperariosData.h"
#include "platform/ListView.h"
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// Each case says how to open its list, whether its detail exists yet, and which text the detail
// shows, so the same steps run on both lists through CatalogoListaBotones.
TEST_F(CatalogosTest, ModificarRightAfterOpeningOpensTheFirstRecord)
{
    struct Caso {
        const char* nombre;
        std::function<CatalogoListaBotones*()> abrir;
        std::function<bool()> detalleAbierto;
        std::function<QString()> textoDelDetalle;
    };
    const Caso casos[] = {
        {"Gastos", [] { return static_cast<CatalogoListaBotones*>(abrirActiva<frmCat_Gastos>()); },
         [] { return Forms::existe<frmCat_GastosData>(); },
         [] { return Formulario<frmCat_GastosData>()->CostoProduccion->text(); }},
        {"Operarios", [] { return static_cast<CatalogoListaBotones*>(abrirActiva<frmCat_OperariosCon>()); },
         [] { return Forms::existe<frmCat_OperariosData>(); },
         [] { return Formulario<frmCat_OperariosData>()->Operario->text(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CatalogoListaBotones* lista = c.abrir();
        ASSERT_GT(lista->lvData->count(), 0);
        // Right after opening, row 1 is both the selected item and highlighted, with no user
        // action.
        QTreeWidgetItem* primero = lista->lvData->ListItem(1);
        EXPECT_EQ(lista->lvData->SelectedItem(), primero);
        EXPECT_TRUE(primero->isSelected());
        clic(lista->cModificar);
        ASSERT_TRUE(QTest::qWaitFor(c.detalleAbierto)) << "Modificar did nothing";
        // Column 1 holds the description the detail must show; the wait allows the detail to fill
        // in after it appears.
        const QString esperado = ListView::texto(primero, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.textoDelDetalle() == esperado; })) << c.textoDelDetalle().toStdString();
        // Unloads every form so the next case opens a fresh list.
        Forms::descargarTodas();
    }
}
