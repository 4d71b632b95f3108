/*
 * Drives the older lookup dialog frmConsultas, with the numeric code taken from gTipoConsulta.
 * abrir sets the code, disables the opener and shows the dialog; buscar types a search and presses
 * Enter; elegir presses Enter on a row. esperaCerrada then checks that the dialog is gone and the
 * opener is enabled and active again. Receptor holds a line edit under each control name the
 * dialog writes into, so results are read back by name. Registrada instead registers a callback
 * for code 8 that receives the row. grabadora() records each statement sent and is cleared on
 * every opening.
 */
#include "QxTest.h"
#include "lookup/Consulta.h"
#include "lookup/frmConsultas.h"
#include "platform/FlexGrid.h"
#include "platform/ListView.h"
#include "platform/core/IniFile.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with every control the codes' own windows receive rows in, registering nothing: the
// dialog writes into it by name, as into any opener that did not register its code.
class Receptor : public Form {
public:
    // Results are read back by object name only, so each name in this list is the name a code
    // writes to.
    Receptor()
    {
        setObjectName("Receptor");
        auto* v = new QVBoxLayout(this);
        for (const char* n :
             {"IdProveedor", "ProveedorNombre", "IdTC", "IdTp", "IdPais", "IdFamilia", "BodegaSalida", "BodegaEntrada",
              "cAnterior", "cAntDesc", "Documento", "idTransporte", "IdMedida", "MedidaDescripcion", "IdGasto",
              "IdDocGasto", "CliFin", "CliFinN", "IdCliente", "Cliente", "IdPresentacion", "idLote", "IdEmpaque",
              "EmpaqueDescripcion", "vFinal", "Codigo", "Nombre"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(n);
            v->addWidget(e);
        }
        Nuevo = new QPushButton("Nuevo", this);
        Nuevo->setObjectName("Nuevo");
        // Starts disabled so that code 31 enabling it can be seen.
        Nuevo->setEnabled(false);
        v->addWidget(Nuevo);
    }
    // findChild finds only the names built in the constructor, so texto and tagDe are called with
    // those names.
    QString texto(const char* n) const { return findChild<QLineEdit*>(n)->text(); }
    QString tagDe(const char* n) const { return tag(findChild<QLineEdit*>(n)); }
    QPushButton* Nuevo;
};

// A window that registers its codes, as the box-opening order window does.
class Registrada : public Form {
public:
    Registrada() { setObjectName("Registrada"); }
    QList<QStringList> recibidas;

protected:
    void Load() override
    {
        // Registration happens in Load and is removed in Unload, so the destination for code 8
        // lives only as long as this window.
        consultaAnterior::registrarDestino(8, this, [this](const QStringList& fila) { recibidas << fila; });
    }
    void Unload(bool&) override { consultaAnterior::quitarDestinos(this); }
};

} // namespace

class ConsultaAnteriorTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        receptor = Formulario<Receptor>();
        mostrar(receptor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(receptor));
    }

    // As an opener does: set the code, disable itself, show the dialog. `articulo` goes into the hidden
    // search box of codes 32 and 34.
    frmConsultas* abrir(int codigo, Form* abridor = nullptr, const QString& articulo = {})
    {
        // Without an opener, the shared Receptor is used.
        abridor = abridor ? abridor : receptor;
        gTipoConsulta = codigo;
        abridor->setEnabled(false);
        // The recorder is cleared before the dialog is built, so statements sent at activation are
        // the only ones recorded.
        grabadora().textos.clear();
        frmConsultas* d = Formulario<frmConsultas>();
        // Codes 32 and 34 fill at activation from their hidden box, so the article must be in it
        // before the dialog is shown.
        if (!articulo.isEmpty())
            d->Consulta->setText(articulo);
        mostrar(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return d;
    }

    void buscar(frmConsultas* d, const QString& texto)
    {
        d->Consulta->setFocus();
        // Clearing first makes the search text exactly `texto`, since keyClicks appends to what is
        // there.
        d->Consulta->clear();
        QTest::keyClicks(d->Consulta, texto);
        QTest::keyClick(d->Consulta, Qt::Key_Return);
    }

    // Enter on list row `fila` (1-based).
    void elegir(frmConsultas* d, int fila)
    {
        d->lvData->setFocus();
        // Rows are 1-based here, as in filas. Enter then fires the choice on the selected row.
        d->lvData->setSelectedItem(d->lvData->ListItem(fila));
        QTest::keyClick(d->lvData, Qt::Key_Return);
    }

    static QStringList filas(const ListView* l)
    {
        QStringList out;
        // Joins each row's cells with '|', so a whole row compares as one string, for example
        // P001|AZUCARERA CENTRAL, S.A.
        for (int i = 1; i <= l->count(); ++i) {
            QStringList c;
            for (int k = 0; k < l->columnCount(); ++k)
                c << l->ListItem(i)->text(k);
            out << c.join('|');
        }
        return out;
    }

    void esperaCerrada(Form* destino)
    {
        // Processes pending events so that a deferred close has run before the checks.
        QApplication::processEvents();
        EXPECT_FALSE(Forms::existe<frmConsultas>());
        EXPECT_TRUE(destino->isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(destino));
    }

    Receptor* receptor = nullptr;
};

// One code of each lookup: caption, statement, rows, and where Enter on a row writes it.
TEST_F(ConsultaAnteriorTest, EachLookupListsItsRowsAndWritesTheChosenOneIntoItsWindow)
{
    struct Escrito {
        const char* control;
        const char* texto;
        const char* tag;   // nullptr: the tag is not written
    };
    struct Caso {
        int codigo;
        const char* busqueda;    // typed and Enter; nullptr: filled at activation (or hidden box)
        const char* articulo;    // codes 32 and 34
        const char* titulo;
        const char* sentencia;
        QStringList primeras;    // first rows of the list
        int fila;
        std::vector<Escrito> escritos;
    };
    // A null busqueda marks codes that send their statement at activation with an empty search
    // text, such as 28 with @CONSULTA=''. Their rows are there before anything is typed.
    const Caso casos[] = {
        {1, "azu", nullptr, "Consulta de Proveedores", "Exec zubGetProveedores @OPCION='B', @CONSULTA='AZU'",
         {"P001|AZUCARERA CENTRAL, S.A."}, 1,
         {{"IdProveedor", "P001", nullptr}, {"ProveedorNombre", "AZUCARERA CENTRAL, S.A.", nullptr}}},
        {28, nullptr, nullptr, "Tipo de Precio", "Exec zubGetTCCompra @OPCION='B', @CONSULTA=''",
         {"1|PRECIO CIF|CIF", "3|PRECIO EN PLANTA|EXW"}, 2, {{"IdTC", "EXW", "3"}}},
        {29, nullptr, nullptr, "Forma de Pago", "Exec zubGetTPCompra @OPCION='B', @CONSULTA=''",
         {"3|CARTA DE CREDITO|CDC"}, 1, {{"IdTp", "CARTA DE CREDITO", "3"}}},
        {30, "gua", nullptr, "Consulta de Paises", "Exec zubGetPaises @OPCION='C', @CONSULTA='GUA'",
         {"GT|GUATEMALA"}, 1, {{"IdPais", "GUATEMALA", "GT"}}},
        {7, "caj", nullptr, "Consulta de Familias", "Exec zubGetFamilias @OPCION='C', @CONSULTA='CAJ'", {"2|CAJAS"}, 1,
         {{"IdFamilia", "2", nullptr}}},
        {9, nullptr, nullptr, "Consulta de Bodegas", "Exec zubGetBodegas @OPCION='F', @CONSULTA=''",
         {"B01|MATERIA PRIMA", "B02|EMPAQUE"}, 2, {{"BodegaEntrada", "EMPAQUE", "B02"}}},
        {10, "azucar", nullptr, "Consulta de Codigos sistema anterior",
         "Exec zubGetArticulos @OPCION='Y', @CONSULTA='AZUCAR'", {"A-1001|AZUCAR BLANCA SACO"}, 1,
         {{"cAnterior", "A-1001", nullptr}, {"cAntDesc", "AZUCAR BLANCA SACO", nullptr}}},
        {43, nullptr, nullptr, "Consulta de Documentos de Compra",
         "Exec zubGetDocumentosCompra @OPCION='B', @CONSULTA=''", {"3|DECLARACION ADUANERA", "1|FACTURA"}, 2,
         {{"Documento", "FACTURA", "1"}}},
        {12, nullptr, nullptr, "Consulta Transportes", "Exec zubGetTransportesCompra @OPCION='C', @CONSULTA=''",
         {"2|FLETES DEL SUR"}, 1, {{"idTransporte", "FLETES DEL SUR", "2"}}},
        {40, nullptr, nullptr, "Consulta de Gastos", "Exec zubGetGastosCompra @OPCION='B', @CONSULTA=''",
         {"4|ALMACENAJE", "1|FLETE MARITIMO"}, 1, {{"IdGasto", "ALMACENAJE", "4"}}},
        {20, nullptr, nullptr, "Documento", "SELECT * FROM DOCUMENTOS_GASTOS ORDER BY DESCRIPCION",
         {"2|FACTURA", "3|POLIZA DE SEGURO", "1|RECIBO"}, 3, {{"IdDocGasto", "RECIBO", "1"}}},
        {27, "sol", nullptr, "Clientes", "Exec zubGetClientes @OPCION='E', @CONSULTA='SOL'",
         {"C002|DISTRIBUIDORA EL SOL"}, 1,
         {{"CliFin", "C002", nullptr}, {"CliFinN", "DISTRIBUIDORA EL SOL", nullptr}}},
        {32, nullptr, "mp-003", "Presentaciones", "Exec zubGetArticulos @OPCION='T', @IDARTICULO='mp-003'",
         {"103|SABORIZANTE NARANJA CUBETA 20 KG", "104|SABORIZANTE NARANJA GALON 4 KG"}, 2,
         {{"IdPresentacion", "SABORIZANTE NARANJA GALON 4 KG", "104"}}},
        {34, nullptr, "MP-002", "Lotes", "Exec zubGetLotes @OPCION='D', @IDARTICULO='MP-002'",
         {"803|L-AC-2501", "804|"}, 1, {{"idLote", "L-AC-2501", "803"}}},
        {38, nullptr, nullptr, "Consulta de Empaques", "Exec zubGetEmpaques @OPCION='A', @CONSULTA=''",
         {"1|BOLSA", "2|CAJA"}, 2, {{"IdEmpaque", "2", nullptr}, {"EmpaqueDescripcion", "CAJA", nullptr}}},
        {39, "500", nullptr, "Consulta de Medidas", "Exec zubGetMedidas @OPCION='A', @CONSULTA='500'", {"2|500 G"}, 1,
         {{"IdMedida", "2", nullptr}, {"MedidaDescripcion", "500 G", nullptr}}},
        {46, "lucia", nullptr, "Consulta de Venedores", "Exec zubGetVendedores @OPCION='B', @CONSULTA='LUCIA'",
         {"2|LUCIA HERRERA"}, 1, {{"vFinal", "2", nullptr}}},
    };
    for (const Caso& k : casos) {
        // SCOPED_TRACE tags each failure with the code being run.
        SCOPED_TRACE(k.codigo);
        frmConsultas* d = abrir(k.codigo, nullptr, QString::fromLatin1(k.articulo));
        EXPECT_EQ(d->windowTitle(), k.titulo);
        // The search box is hidden exactly for the codes that were given an article.
        EXPECT_EQ(d->Consulta->isVisible(), k.articulo == nullptr);
        if (k.busqueda) {
            // Codes that search on typed text send nothing until Enter is pressed.
            EXPECT_TRUE(grabadora().textos.isEmpty()) << "waits for Enter";
            buscar(d, k.busqueda);
        }
        // The recorder was cleared at opening, so this is the only statement sent for the code. It
        // carries the upper-cased search, for example 'azu' sent as 'AZU'.
        EXPECT_EQ(grabadora().textos, QStringList{k.sentencia});
        ASSERT_GE(d->lvData->count(), k.primeras.size());
        // Only the leading rows are compared, since more rows may follow them.
        EXPECT_EQ(filas(d->lvData).mid(0, k.primeras.size()), k.primeras);
        elegir(d, k.fila);
        esperaCerrada(receptor);
        // Where a tag is given, the row's key goes into the control's tag and its description into
        // the text. For example, row 2 of code 28 writes EXW with tag 3.
        for (const Escrito& e : k.escritos) {
            EXPECT_EQ(receptor->texto(e.control), e.texto) << e.control;
            if (e.tag) {
                EXPECT_EQ(receptor->tagDe(e.control), e.tag) << e.control;
            }
        }
    }
}

TEST_F(ConsultaAnteriorTest, HeadingsPerCodeWithTheKeyColumnHiddenWhereItsWidthIsZero)
{
    // Code 2 has three columns, and its key column has width zero, which hides it. Code 45 shows
    // its key column. Widths are given in twips and compared after conversion to pixels.
    frmConsultas* d = abrir(2);
    ASSERT_EQ(d->lvData->columnCount(), 3);
    EXPECT_EQ(d->lvData->colTitulo(0), "CODIGO");
    EXPECT_TRUE(d->lvData->colOculta(0));
    EXPECT_EQ(d->lvData->colTitulo(1), "DESCRIPCION");
    EXPECT_EQ(d->lvData->columnWidth(1), FlexGrid::twipsAPixeles(3500));
    EXPECT_EQ(d->lvData->colTitulo(2), "INICIALES");
    // close() ends the dialog as Esc does, so the receptor is enabled and active again before the
    // next opening.
    d->close();
    esperaCerrada(receptor);

    d = abrir(45);
    ASSERT_EQ(d->lvData->columnCount(), 2);
    EXPECT_FALSE(d->lvData->colOculta(0));
    EXPECT_EQ(d->lvData->colTitulo(1), "Vendedor");
    EXPECT_EQ(d->lvData->columnWidth(1), FlexGrid::twipsAPixeles(4000));
}

TEST_F(ConsultaAnteriorTest, ARegisteredCodeHandsTheRowToItsWindowWhichGetsTheFocusBack)
{
    auto* r = Formulario<Registrada>();
    mostrar(r);
    ASSERT_TRUE(QTest::qWaitForWindowActive(r));
    // Code 8 fills at activation, so its five rows are there at once.
    frmConsultas* d = abrir(8, r);
    EXPECT_EQ(d->lvData->count(), 5) << "filled at activation";
    elegir(d, 1);
    esperaCerrada(r);
    // The row goes only to the registered callback, as key and description. Receptor's
    // BodegaSalida stays empty.
    EXPECT_EQ(r->recibidas, QList<QStringList>{QStringList({"B01", "MATERIA PRIMA"})});
    EXPECT_TRUE(receptor->texto("BodegaSalida").isEmpty()) << "nothing goes to another window";

    // Closed without a choice: the registered window is enabled and focused all the same.
    d = abrir(8, r);
    // Esc in the box closes without a choice. The callback is not called again, so only one row
    // stays recorded.
    QTest::keyClick(d->Consulta, Qt::Key_Escape);
    esperaCerrada(r);
    EXPECT_EQ(r->recibidas.size(), 1);
}

TEST_F(ConsultaAnteriorTest, CodesThatOnlyCloseAndTheCustomerCodeThatAlsoOffersNuevo)
{
    // 3 to 6 and 41 list rows but write nothing.
    frmConsultas* d = abrir(4);
    // Code 4 fills at activation; choosing a row only closes the dialog.
    ASSERT_EQ(d->lvData->count(), 3);
    elegir(d, 1);
    esperaCerrada(receptor);
    EXPECT_TRUE(receptor->texto("IdTC").isEmpty());

    // Code 31 writes the code and name, sets the opener's own tag to 1 and enables its Nuevo
    // button.
    d = abrir(31);
    buscar(d, "torre");
    elegir(d, 1);
    esperaCerrada(receptor);
    EXPECT_EQ(receptor->texto("IdCliente"), "C001");
    EXPECT_EQ(receptor->texto("Cliente"), "SUPERMERCADOS LA TORRE, S.A.");
    EXPECT_EQ(tag(receptor), "1");
    EXPECT_TRUE(receptor->Nuevo->isEnabled());
}

TEST_F(ConsultaAnteriorTest, AQuoteInTheSearchTextIsOnlySearchedFor)
{
    frmConsultas* d = abrir(35);
    // The quote is doubled in the sent statement, so it is searched for as a character and no
    // error prompt appears.
    buscar(d, "o'b");
    EXPECT_EQ(d->Consulta->text(), "O'B");
    EXPECT_EQ(grabadora().textos, QStringList{"Exec zubGetProveedores @OPCION='B', @CONSULTA='O''B'"});
    EXPECT_EQ(filas(d->lvData), QStringList{"P005|CARTONES O'BRIEN, S.A."});
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(ConsultaAnteriorTest, SearchBoxUpperCasesAndKeepsFiftyCharacters)
{
    frmConsultas* d = abrir(1);
    EXPECT_EQ(d->focusWidget(), d->Consulta);
    // Sixty characters are typed; the box keeps fifty, upper-cased as they arrive.
    QTest::keyClicks(d->Consulta, QString(60, 'n'));
    EXPECT_EQ(d->Consulta->text(), QString(50, 'N'));
}

TEST_F(ConsultaAnteriorTest, KeysEnterOnlyInTheListEscBackToTheBoxThenClose)
{
    // Code 14 writes IdProveedor on a choice, so that field staying empty shows that no row was
    // taken.
    frmConsultas* d = abrir(14);
    // Nothing found: Enter in the empty list does nothing, Down keeps the focus in the box.
    buscar(d, "zzz");
    EXPECT_EQ(d->lvData->count(), 0);
    QTest::keyClick(d->Consulta, Qt::Key_Down);
    EXPECT_EQ(d->focusWidget(), d->Consulta);
    d->lvData->setFocus();
    QTest::keyClick(d->lvData, Qt::Key_Return);
    EXPECT_TRUE(Forms::existe<frmConsultas>());

    // An empty search text still sends the statement and lists every row, five here.
    buscar(d, "");
    ASSERT_EQ(d->lvData->count(), 5);
    QTest::keyClick(d->Consulta, Qt::Key_Down);
    EXPECT_EQ(d->focusWidget(), d->lvData);
    // A double-click is no choice.
    QTest::mouseDClick(d->lvData->viewport(), Qt::LeftButton, {},
                       d->lvData->visualItemRect(d->lvData->ListItem(1)).center());
    EXPECT_TRUE(Forms::existe<frmConsultas>());
    EXPECT_TRUE(receptor->texto("IdProveedor").isEmpty());
    // Esc in the list goes back to the box, a second Esc closes without a choice.
    d->lvData->setFocus();
    QTest::keyClick(d->lvData, Qt::Key_Escape);
    EXPECT_TRUE(Forms::existe<frmConsultas>());
    EXPECT_EQ(d->focusWidget(), d->Consulta);
    QTest::keyClick(d->Consulta, Qt::Key_Escape);
    esperaCerrada(receptor);
    EXPECT_TRUE(receptor->texto("IdProveedor").isEmpty());

    // With the search box hidden, Esc in the list closes.
    d = abrir(34, nullptr, "MP-002");
    // With the box hidden, the focus starts in the list.
    EXPECT_EQ(d->focusWidget(), d->lvData);
    QTest::keyClick(d->lvData, Qt::Key_Escape);
    esperaCerrada(receptor);
}

TEST_F(ConsultaAnteriorTest, ActivationRefillsOnlyTheCodesFilledAtActivation)
{
    frmConsultas* d = abrir(15);
    EXPECT_EQ(d->lvData->count(), 4);
    d->Consulta->setText("SEGURO");
    // Code 15 refills on activation with whatever the box holds, here SEGURO, which leaves a
    // single row.
    d->activar();   // back from another window of the program
    EXPECT_EQ(grabadora().textos.last(), "Exec zubGetGastosCompra @OPCION='B', @CONSULTA='SEGURO'");
    EXPECT_EQ(filas(d->lvData), QStringList{"2|SEGURO DE CARGA"});
    d->close();
    esperaCerrada(receptor);

    // Code 16 does not refill: nothing is sent and the list stays empty.
    d = abrir(16);
    d->activar();
    EXPECT_TRUE(grabadora().textos.isEmpty());
    EXPECT_EQ(d->lvData->count(), 0);
}

TEST_F(ConsultaAnteriorTest, AccountingSuppliersSayTheSourceIsNotAvailable)
{
    // With the accounting path set in mAvo.ini, code 44 sends no statement. Instead it prompts
    // that the source is not available and names the path.
    EscribirIni(home() + "/mAvo.ini", "CONTA_DB", "DB_PATH", "C:\\CONTA\\DATOS");
    frmConsultas* d = abrir(44);
    EXPECT_EQ(d->windowTitle(), "Consulta de proveedores sistema contable");
    buscar(d, "azu");
    EXPECT_TRUE(grabadora().textos.isEmpty());
    ASSERT_EQ(prompts.textos().size(), 1);
    EXPECT_TRUE(prompts.ultimo().contains("no esta disponible")) << prompts.ultimo().toStdString();
    EXPECT_TRUE(prompts.ultimo().contains("C:\\CONTA\\DATOS"));
    EXPECT_EQ(d->lvData->count(), 0);
    QTest::keyClick(d->Consulta, Qt::Key_Escape);
    esperaCerrada(receptor);
}
