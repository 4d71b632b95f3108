/*
 * Guides the user through two steps, each in its own frame, to stage finished products for
 * fractioning formulas. In step 1 the user filters articles into the orange list and double-clicks
 * them into the yellow list. Siguiente stages the yellow list on the server under a new key held
 * in llave_, then switches to step 2 and loads the packaging and measure combinations for that
 * key. Clicking a combination lists its packing materials. A double-click opens the add dialog,
 * with the key in its tag and this window disabled, or removes the packing on the server.
 * Finalizar only reports what was staged.
 */
#include "formulas/frmCat_Fraccionamiento.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FraccionamientoData.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <QVBoxLayout>

namespace {

const QColor kNaranja(255, 200, 140);
const QColor kAmarillo(255, 255, 192);

// Changing the Base role recolours the list's background, which is how the orange source lists and
// the yellow target lists are told apart.
void colorear(ListView* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Base, c);
    l->setPalette(p);
}

// Builds the instruction panel: the first text is the bold heading, the rest wrap below it, and
// the fixed 230 width keeps both steps' panels aligned.
QWidget* instrucciones(QWidget* padre, std::initializer_list<const char*> textos)
{
    auto* w = new QWidget(padre);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    bool primero = true;
    for (const char* t : textos) {
        auto* l = new QLabel(QString::fromUtf8(t), w);
        l->setWordWrap(true);
        if (primero) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            primero = false;
        }
        v->addWidget(l);
    }
    v->addStretch();
    w->setFixedWidth(230);
    return w;
}

QPushButton* boton(QWidget* padre, const char* nombre, const char* texto)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    return b;
}

ListView* lista(QWidget* padre, const char* nombre)
{
    auto* l = new ListView(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

// Copies the text of the first columnas columns; Seleccionar passes 3, so an lvD row carries the
// id, type id and description of its lvO row.
QStringList textos(const QTreeWidgetItem* it, int columnas)
{
    QStringList t;
    for (int c = 0; c < columnas; ++c)
        t << ListView::texto(it, c);
    return t;
}

} // namespace

frmCat_Fraccionamiento::frmCat_Fraccionamiento()
{
    setObjectName(QStringLiteral("frmCat_Fraccionamiento"));
    setWindowTitle(QStringLiteral("Formulas de Fraccionamiento"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    // The two step frames share the window; only one is shown at a time, by IniciarPasos,
    // Siguiente and Reiniciar.
    for (int i = 0; i < 2; ++i) {
        Pasos[i] = new QFrame(this);
        Pasos[i]->setObjectName(QStringLiteral("Pasos%1").arg(i));
        Pasos[i]->setFrameShape(QFrame::StyledPanel);
    }

    // Step 1
    QWidget* p0 = Pasos[0];
    const char* filtros[] = {"Mostrar todos los de la familia:", "Mostrar todos con descripcion:",
                             "Mostrar cuyo codigo inicie en:"};
    for (int i = 0; i < 3; ++i) {
        Filtro[i] = new QRadioButton(QString::fromUtf8(filtros[i]), p0);
        Filtro[i]->setObjectName(QStringLiteral("Filtro%1").arg(i));
    }
    // Filtering by family is the default choice until the user edits one of the other boxes.
    Filtro[0]->setChecked(true);
    Familia = new QComboBox(p0);
    Familia->setObjectName(QStringLiteral("Familia"));
    Familia->setMinimumWidth(260);
    // These hidden labels hold the ids of the family picked in the combo; AplicarFiltro reads them
    // from here.
    IdFamilia = new QLabel(p0);
    IdFamilia->setObjectName(QStringLiteral("IdFamilia"));
    IdFamilia->hide();
    IdSubFamilia = new QLabel(p0);
    IdSubFamilia->setObjectName(QStringLiteral("IdSubFamilia"));
    IdSubFamilia->hide();
    Consulta = new QLineEdit(p0);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    IdArticulo = new QLineEdit(p0);
    IdArticulo->setObjectName(QStringLiteral("IdArticulo"));
    IdArticulo->setMaxLength(20);
    lvO = lista(p0, "lvO");
    lvD = lista(p0, "lvD");
    // Both step 1 lists have the same columns, so that Seleccionar can copy a row across column by
    // column.
    for (ListView* l : {lvO, lvD}) {
        l->agregarColumna(QStringLiteral("IdArticulo"), 0);
        l->agregarColumna(QStringLiteral("IdTipoArticulo"), 0);
        l->agregarColumna(QStringLiteral("Articulo"), 3500);
        l->setColOculta(ArtId, true);
        l->setColOculta(ArtTipoId, true);
        l->setMinimumHeight(220);
    }
    colorear(lvO, kNaranja);
    colorear(lvD, kAmarillo);
    cFiltro = boton(p0, "cFiltro", "Aplicar Filtro");
    cSiguiente = boton(p0, "cSiguiente", "Siguiente");

    auto* g0 = new QGridLayout;
    g0->addWidget(Filtro[0], 0, 0);
    g0->addWidget(Familia, 0, 1);
    g0->addWidget(Filtro[1], 1, 0);
    g0->addWidget(Consulta, 1, 1);
    g0->addWidget(Filtro[2], 2, 0);
    g0->addWidget(IdArticulo, 2, 1);
    g0->addWidget(cFiltro, 2, 2);
    auto* listas0 = new QHBoxLayout;
    listas0->addWidget(lvO);
    listas0->addWidget(lvD);
    auto* botones0 = new QHBoxLayout;
    botones0->addStretch();
    botones0->addWidget(cSiguiente);
    auto* derecha0 = new QVBoxLayout;
    derecha0->addLayout(g0);
    derecha0->addLayout(listas0, 1);
    derecha0->addLayout(botones0);
    auto* h0 = new QHBoxLayout(p0);
    h0->addWidget(instrucciones(
        p0, {"Instrucciones:", "Seleccione los articulos a los cuales desea generarles formulas de Fraccionamiento.",
             "Puede filtar los articulos seleccionando una familia, o una descripcion o una parte inicial del codigo de "
             "producto y presionar el boton de aplicar filtro para desplegar los articulos.",
             "El sistema le mostrara solo aquellos articulos que no posean una formula.",
             "Presione doble click sobre el cuadro naranja para seleccionar el articulo y enviarlo al cuadro amarillo "
             "el cual contendra todos los articulos a generar fórmula.",
             "Para eliminar un articulo del cuadro amarillo presione doble click sobre el."}));
    h0->addLayout(derecha0, 1);

    // Step 2
    QWidget* p1 = Pasos[1];
    lvEM = lista(p1, "lvEM");
    lvEM->agregarColumna(QStringLiteral("IdEmpaque"), 0);
    lvEM->agregarColumna(QStringLiteral("IdMedida"), 0);
    lvEM->agregarColumna(QStringLiteral("Empaque"), 2500);
    lvEM->agregarColumna(QStringLiteral("Medida"), 2500);
    lvEM->setColOculta(EmEmpaque, true);
    lvEM->setColOculta(EmMedida, true);
    lvDet = lista(p1, "lvDet");
    lvDet->agregarColumna(QStringLiteral("IdTabla"), 0);
    lvDet->agregarColumna(QStringLiteral("Codigo"), 1440);
    lvDet->agregarColumna(QStringLiteral("Articulo"), 4000);
    lvDet->agregarColumna(QStringLiteral("Cantidad"), 1440, Qt::AlignRight);
    lvDet->setColOculta(DetId, true);
    colorear(lvEM, kNaranja);
    colorear(lvDet, kAmarillo);
    cReiniciar = boton(p1, "cReiniciar", "Re iniciar");
    cFinalizar = boton(p1, "cFinalizar", "Finalizar");
    auto* botones1 = new QHBoxLayout;
    botones1->addStretch();
    botones1->addWidget(cReiniciar);
    botones1->addWidget(cFinalizar);
    auto* derecha1 = new QVBoxLayout;
    derecha1->addWidget(lvEM, 1);
    derecha1->addWidget(lvDet, 1);
    derecha1->addLayout(botones1);
    auto* h1 = new QHBoxLayout(p1);
    h1->addWidget(instrucciones(
        p1, {"Instrucciones:",
             "Ahora el sistema le muestra todas las combinaciones de Empaque y Medida de los articulos seleccionados.",
             "En el recuadro naranja (Superior) estan estas combinaciones y en el recuadro amarillo (Inferior) esta el "
             "detalle del empaque que se utiliza al momento de fraccionar en esta medida y empaque.",
             "Para agregar un empaque debe presionar doble click en la combinacion medida empaque que desea, si quiere "
             "eliminar algun empaque debe de presionar doble click en el empaque del recuadro amarillo.",
             "Recuerde que en el recuadro amarillo colocara ej: bolsas, etiquetas, etc."}));
    h1->addLayout(derecha1, 1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Pasos[0]);
    v->addWidget(Pasos[1]);

    // Picking a family copies its {IdFamilia, IdSubFamilia} item data into the hidden labels and
    // selects the family filter.
    conectar(Familia, &QComboBox::activated, this, [this] {
        const QStringList ids = Familia->currentData().toStringList();
        IdFamilia->setText(ids.value(0));
        IdSubFamilia->setText(ids.value(1));
        Filtro[0]->setChecked(true);
    });
    // textEdited fires only on user edits, so typing in a box selects its filter and filling a box
    // from code does not.
    connect(Consulta, &QLineEdit::textEdited, this, [this] { Filtro[1]->setChecked(true); });
    connect(IdArticulo, &QLineEdit::textEdited, this, [this] { Filtro[2]->setChecked(true); });
    conectar(cFiltro, &QPushButton::clicked, this, [this] { AplicarFiltro(); });
    conectar(lvO, &ListView::dobleClic, this, [this] { Seleccionar(); });
    // Double-clicking in the yellow list drops that article from the selection; nothing is sent to
    // the server in step 1.
    conectar(lvD, &ListView::dobleClic, this, [this] {
        if (QTreeWidgetItem* it = lvD->SelectedItem())
            lvD->quitar(it);
    });
    conectar(cSiguiente, &QPushButton::clicked, this, [this] { Siguiente(); });
    conectar(lvEM, &QTreeWidget::itemClicked, this, [this] { GetDet(); });
    conectar(lvEM, &ListView::dobleClic, this, [this] { AgregarEmpaque(); });
    conectar(lvDet, &ListView::dobleClic, this, [this] { QuitarEmpaque(); });
    conectar(cReiniciar, &QPushButton::clicked, this, [this] { Reiniciar(); });
    conectar(cFinalizar, &QPushButton::clicked, this, [this] { Finalizar(); });

    // One size for both steps, the larger one's, so that a step change never moves the buttons.
    const QMargins m = v->contentsMargins();
    // Both frames are measured before either is hidden, and the taller one, but at least 520,
    // fixes the height. For example, minimum heights of 480 and 560 with margins of 11 and 11 give
    // 582.
    const int alto = std::max({520, Pasos[0]->minimumSizeHint().height() + m.top() + m.bottom(),
                               Pasos[1]->minimumSizeHint().height() + m.top() + m.bottom()});
    setFixedSize(900, alto);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_Fraccionamiento::Load()
{
    // Families are loaded before the steps are reset, so step 1 opens with the combo already
    // filled.
    CargarFamilias();
    IniciarPasos();
}

void frmCat_Fraccionamiento::Unload(bool&)
{
    MostrarMenu();
}

// Fills the family combo with option "I". Each item reads "Familia SubFamilia" and carries both
// ids as item data.
void frmCat_Fraccionamiento::CargarFamilias()
{
    db::ServerCall c(QStringLiteral("zubGetFamilias"));
    c.opcion(QStringLiteral("I"));
    const db::Answer r = Ejecutar(c);
    Familia->clear();
    for (int i = 0; i < r.rowCount(); ++i)
        Familia->addItem(r.value(i, QStringLiteral("Familia")).str() + QLatin1Char(' ') +
                             r.value(i, QStringLiteral("SubFamilia")).str(),
                         QStringList{r.value(i, QStringLiteral("IdFamilia")).str(),
                                     r.value(i, QStringLiteral("IdSubFamilia")).str()});
    // No family is preselected, so the hidden id labels stay empty until the user activates one.
    Familia->setCurrentIndex(-1);
}

void frmCat_Fraccionamiento::IniciarPasos()
{
    Pasos[1]->hide();
    Pasos[0]->show();
}

// Replaces the orange list with the server's answer. The radio button that is checked chooses
// option "N" (family and subfamily ids), "O" (description) or "P" (code start); with neither of
// the first two checked, "P" is used.
void frmCat_Fraccionamiento::AplicarFiltro()
{
    lvO->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    if (Filtro[0]->isChecked())
        c.opcion(QStringLiteral("N"))
            .add(QStringLiteral("IdFamilia"), formulas::numeroDe(IdFamilia->text()))
            .add(QStringLiteral("IdSubFamilia"), formulas::numeroDe(IdSubFamilia->text()));
    else if (Filtro[1]->isChecked())
        c.opcion(QStringLiteral("O")).text(QStringLiteral("Consulta"), Consulta->text());
    else
        c.opcion(QStringLiteral("P")).text(QStringLiteral("IdArticulo"), IdArticulo->text());
    const db::Answer r = Ejecutar(c);
    // The third column joins Articulo and Tipo with a space, so the same article shows once for
    // each type.
    for (int i = 0; i < r.rowCount(); ++i)
        lvO->agregar(QStringList{r.value(i, QStringLiteral("IdArticulo")).str(),
                                 r.value(i, QStringLiteral("IdTipoArticulo")).str(),
                                 r.value(i, QStringLiteral("Articulo")).str() + QLatin1Char(' ') +
                                     r.value(i, QStringLiteral("Tipo")).str()});
}

// An article is identified by its id text followed by its type id text. Items are 1-based, so the
// loop runs from 1 to count().
bool frmCat_Fraccionamiento::ArticuloEnLista(const QString& clave) const
{
    for (int i = 1; i <= lvD->count(); ++i)
        if (ListView::texto(lvD->ListItem(i), ArtId) + ListView::texto(lvD->ListItem(i), ArtTipoId) == clave)
            return true;
    return false;
}

void frmCat_Fraccionamiento::Seleccionar()
{
    QTreeWidgetItem* it = lvO->SelectedItem();
    // With nothing selected, or with the article already in the yellow list, nothing changes; the
    // orange row always stays where it is.
    if (!it || ArticuloEnLista(ListView::texto(it, ArtId) + ListView::texto(it, ArtTipoId)))
        return;
    lvD->agregar(textos(it, 3));
}

// Stages each article of the yellow list under a new key, and only after all of them succeed moves
// to step 2.
void frmCat_Fraccionamiento::Siguiente()
{
    if (lvD->count() == 0) {
        MensajeError(QStringLiteral("Debe seleccionar al menos un producto"));
        return;
    }
    // The staging key: the user and the local time, yymmddhhnnss.
    llave_ = gIdUsuario + reloj().toString(QStringLiteral("yyMMddHHmmss"));
    // One call per article, in list order, all with option "N" and the same key.
    for (int i = 1; i <= lvD->count(); ++i) {
        db::ServerCall c(QStringLiteral("zubSetFormulas"));
        c.opcion(QStringLiteral("N"))
            .text(QStringLiteral("IdLlave"), llave_)
            .text(QStringLiteral("IdArticulo"), ListView::texto(lvD->ListItem(i), ArtId))
            .add(QStringLiteral("IdTipoArticulo"), formulas::numeroDe(ListView::texto(lvD->ListItem(i), ArtTipoId)));
        // A refused article stops here, still in step 1.
        if (!SinError(Ejecutar(c)))
            return;
    }
    // Reached only when every article was accepted.
    Pasos[0]->hide();
    Pasos[1]->show();
    GetCombinaciones();
}

// Loads the combinations staged under the current key with option "Q", replacing the orange list
// of step 2.
void frmCat_Fraccionamiento::GetCombinaciones()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("Q")).text(QStringLiteral("idLlave"), llave_);
    const db::Answer r = Ejecutar(c);
    lvEM->limpiar();
    // Packing rows shown for an earlier key no longer belong to any listed combination.
    lvDet->limpiar();
    for (int i = 0; i < r.rowCount(); ++i)
        lvEM->agregar(QStringList{r.value(i, QStringLiteral("IdEmpaque")).str(), r.value(i, QStringLiteral("IdMedida")).str(),
                                  r.value(i, QStringLiteral("Empaque")).str(), r.value(i, QStringLiteral("Medida")).str()});
}

// Clearing first means that with no selected combination the yellow list is left empty rather than
// showing another combination's packing.
void frmCat_Fraccionamiento::GetDet()
{
    lvDet->limpiar();
    QTreeWidgetItem* it = lvEM->count() > 0 ? lvEM->SelectedItem() : nullptr;
    if (!it)
        return;
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Option "R" filters by key, packaging id and measure id, all read from the hidden columns of
    // the selected combination.
    c.opcion(QStringLiteral("R"))
        .text(QStringLiteral("IdLlave"), llave_)
        .add(QStringLiteral("IdEmpaque"), formulas::numeroDe(ListView::texto(it, EmEmpaque)))
        .add(QStringLiteral("IdMedida"), formulas::numeroDe(ListView::texto(it, EmMedida)));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvDet->agregar(QStringList{r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("IdArticulo")).str(),
                                   r.value(i, QStringLiteral("Articulo")).str(),
                                   Format(r.value(i, QStringLiteral("Cantidad")).toDouble(), QStringLiteral("##,##0.00"))});
}

// Does nothing while there are no combinations. The dialog receives the key in its tag and reads
// the selected combination itself when it loads; this window stays disabled until the dialog
// unloads.
void frmCat_Fraccionamiento::AgregarEmpaque()
{
    if (lvEM->count() == 0)
        return;
    frmCat_FraccionamientoData* d = Formulario<frmCat_FraccionamientoData>();
    setTag(d, llave_);
    setEnabled(false);
    mostrar(d);
}

// Deletes the selected packing on the server by its hidden IdTabla with option "P".
void frmCat_Fraccionamiento::QuitarEmpaque()
{
    QTreeWidgetItem* it = lvDet->count() > 0 ? lvDet->SelectedItem() : nullptr;
    if (!it)
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("P")).add(QStringLiteral("IdTabla"), formulas::numeroDe(ListView::texto(it, DetId)));
    if (!SinError(Ejecutar(c)))
        return;
    // The row leaves the list only after the server accepted the deletion, so the list matches
    // what is staged.
    lvDet->quitar(it);
}

// Asks for confirmation, then clears both step 1 lists and returns to step 1. No server call is
// made here; the step 2 lists are cleared on the next GetCombinaciones.
void frmCat_Fraccionamiento::Reiniciar()
{
    if (prompts().mensaje(QStringLiteral("Esta seguro de reiniciar el proceso, toda la informacion sera eliminada?"),
                          QStringLiteral("Reiniciar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    lvO->limpiar();
    lvD->limpiar();
    Pasos[0]->show();
    Pasos[1]->hide();
}

void frmCat_Fraccionamiento::Finalizar()
{
    // There is no generation of fractioning formulas: say what was staged, and that nothing was generated.
    constexpr int kNombrados = 10;
    QStringList articulos;
    // Names at most ten article ids. With 13 articles, for example, the first ten ids are listed
    // and then "y 3 mas".
    for (int i = 1; i <= lvD->count() && i <= kNombrados; ++i)
        articulos << ListView::texto(lvD->ListItem(i), ArtId);
    if (lvD->count() > kNombrados)
        articulos << QStringLiteral("y %1 mas").arg(lvD->count() - kNombrados);
    // The counts pick the singular or plural wording, so 1 article reads "Quedo preparado 1
    // articulo".
    const int nArticulos = lvD->count(), nCombinaciones = lvEM->count();
    prompts().mensaje(QStringLiteral("%1 %2 (%3) con %4 %5 de empaque y medida, "
                                     "bajo la llave %6. No se genero ninguna formula: la generacion de formulas de "
                                     "fraccionamiento no esta disponible.")
                          .arg(nArticulos == 1 ? QStringLiteral("Quedo preparado 1") : QStringLiteral("Quedaron preparados %1").arg(nArticulos))
                          .arg(nArticulos == 1 ? QStringLiteral("articulo") : QStringLiteral("articulos"))
                          .arg(articulos.join(QStringLiteral(", ")))
                          .arg(nCombinaciones)
                          .arg(nCombinaciones == 1 ? QStringLiteral("combinacion") : QStringLiteral("combinaciones"))
                          .arg(llave_),
                      QStringLiteral("Generar"), Icono::Informacion, Botones::Ok);
    prompts().mensaje(QStringLiteral("Continuar desarrollo, proceso de generacion de formulas"), tituloAplicacion(),
                      Icono::Ninguno, Botones::Ok);
}
