// Lists whose buttons act on "the selected" item whenever the list holds any: right after a load the
// first item is current and highlighted, so the buttons act at once; a rename keeps the renamed item.
#include "ClicUsuario.h"
#include "Foco.h"
#include "QxTest.h"
#include "formulas/frmCat_FormulasTiposCon.h"
#include "formulas/frmCat_LotesDocumentos.h"
#include "formulas/frmCat_LotesDocumentosTipos.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "platform/core/IniFile.h"
#include "shell/Globales.h"
#include <QDir>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ListaElegida : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gFormOrigen = nullptr;
        IdOpcionDoc = 0;
        gIdAgencia = gIdCentral = QStringLiteral("01");
        // A desk set up for documents: the list opens without a word.
        gXFTP = QStringLiteral("127.0.0.1");
        gXHTTP = QStringLiteral("127.0.0.1:8080");
        ini::escribir(QDir(home()).filePath(QStringLiteral("QxConfig.Ini")), QStringLiteral("FTP"),
                      QStringLiteral("CUENTA_FORMULAS"), QStringLiteral("docformulas"));
    }

    static QString elegido(ListView* l)
    {
        QTreeWidgetItem* it = l->SelectedItem();
        EXPECT_TRUE(!it || it->isSelected()) << "the current item is not highlighted";
        return it ? ListView::texto(it, 1) : QString();
    }

    QWidget dialogo;
};

} // namespace

TEST_F(ListaElegida, DocumentTypesModifyAndDeleteActRightAfterOpening)
{
    dialogo.setWindowTitle(QStringLiteral("Formulas"));
    dialogo.show();
    frmCat_LotesDocumentos* docs = AbrirDocumentosVersion(&dialogo, QStringLiteral("11"));
    ASSERT_TRUE(docs && QTest::qWaitForWindowActive(docs))
        << prompts.textos().join('|').toStdString() << " visible " << (docs && docs->isVisible()) << " active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "-");
    clicBoton(docs->Toolbar1, "T");
    ASSERT_TRUE(Forms::existe<frmCat_LotesDocumentosTipos>());
    auto* t = Formulario<frmCat_LotesDocumentosTipos>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    ASSERT_EQ(t->lvData->count(), 2);
    EXPECT_EQ(elegido(t->lvData), "FICHA TECNICA");

    // "Modificar" at once: the first type, its name proposed; the renamed type stays chosen.
    prompts.entradas << QStringLiteral("FICHA TECNICA ACTUAL");
    clicBoton(t->Toolbar1, "M");
    EXPECT_EQ(prompts.propuestas, QStringList{"FICHA TECNICA"});
    EXPECT_EQ(servidor().query(QStringLiteral("SELECT COUNT(*) FROM TiposDocumento WHERE TipoDocumento='FICHA TECNICA ACTUAL'"))
                  .value(0, 0).str(), "1");
    EXPECT_EQ(elegido(t->lvData), "FICHA TECNICA ACTUAL");

    // The user's choice holds through the reload that "No" makes.
    clicEnItem(t->lvData, QStringLiteral("2"), 1);
    ASSERT_EQ(elegido(t->lvData), "PROCEDIMIENTO");
    prompts.limpiar();
    prompts.respuestas << Respuesta::No;
    clicBoton(t->Toolbar1, "E");
    EXPECT_EQ(prompts.textos(), QStringList{"Desea elminiar el tipo PROCEDIMIENTO"});
    EXPECT_EQ(elegido(t->lvData), "PROCEDIMIENTO");
}

TEST_F(ListaElegida, ClassificationModifyActsRightAfterASearch)
{
    auto* w = Formulario<frmCat_FormulasTiposCon>();
    mostrar(w);
    ASSERT_TRUE(ventanaConFoco(w));
    w->Consulta->setFocus();
    QTest::keyClick(w->Consulta, Qt::Key_Return);
    ASSERT_GT(w->lvData->count(), 1);
    const QString primera = ListView::texto(w->lvData->ListItem(1), 1);
    EXPECT_EQ(elegido(w->lvData), primera);
    prompts.entradas << QStringLiteral("clasificacion renombrada");
    QTest::mouseClick(w->cModificar, Qt::LeftButton);
    EXPECT_EQ(prompts.propuestas, QStringList{primera});
    EXPECT_EQ(elegido(w->lvData), "CLASIFICACION RENOMBRADA");
}
