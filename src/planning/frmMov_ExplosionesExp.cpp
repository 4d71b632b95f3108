/*
 * Runs the explosion whose number is in IdExplosion in three steps, showing progress in a bar and
 * two labels. Step 1 asks for the explosion's presentations and sends each one to be checked
 * against the chosen formula preference, 1 or 2; step 2 reads how many presentations have one,
 * several or no valid formula and reports when some lack one or have several; step 3 explodes each
 * presentation that has a formula version. Steps 1 and 3 each open their own connection and commit
 * their rows in batches, so a step that fails part-way keeps what it committed. The buttons and
 * the preference choices stay disabled during the run; every failure is shown with its step and,
 * when known, the presentation.
 */
#include "planning/frmMov_ExplosionesExp.h"
#include "planning/EnvioPorLotes.h"
#include "planning/Planificacion.h"
#include "db/DbError.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// Whole numbers with thousands separators: 1250 shows as "1,250".
const QString kEntero = QStringLiteral("##,##0");

// A failed statement of the run: which step and which row, and why.
struct FalloPaso {
    QString texto;
};

// The shared connection stays open for a whole step; it is closed when the step ends, also on failure.
// The step keeps its own handle: a timer served while a batch repaints may run a statement that
// replaces and then drops the shared one.
struct ConexionDelPaso {
    // AbrirConexion leaves the new connection in gCn; this copy keeps it alive for the step even
    // if gCn is later replaced.
    ConexionDelPaso()
    {
        AbrirConexion();
        cn_ = gCn;
    }
    ~ConexionDelPaso()
    {
        // Closes the step's own connection, and clears gCn only when it still points to that same
        // connection.
        if (cn_)
            cn_->cerrar();
        if (gCn == cn_)
            gCn.reset();
    }
    ConexionDelPaso(const ConexionDelPaso&) = delete;
    ConexionDelPaso& operator=(const ConexionDelPaso&) = delete;
    template <typename S>
    db::Answer ejecutar(const S& s)
    {
        // A closed or missing connection fails as a DbError carrying the statement's text.
        if (!cn_ || !cn_->abierta())
            throw db::DbError(QStringLiteral("No hay conexion con el servidor"), s.texto());
        return cn_->ejecutar(s);
    }

private:
    std::shared_ptr<db::Conexion> cn_;
};

// A step's rows are committed in batches; when the step fails part-way, the rows before stay.
template <typename F>
void enLotes(ConexionDelPaso& cn, F&& filas)
{
    // The batch's begin, commit and rollback statements go through the same connection as the
    // rows.
    EnvioPorLotes lote([&cn](const db::NamedQuery& q) { return cn.ejecutar(q); });
    try {
        filas(lote);
        lote.confirmar();
    } catch (...) {
        // On failure the rows committed before the failing one are kept; a commit that fails too
        // is swallowed so the first exception is the one rethrown.
        try {
            lote.confirmar();
        } catch (...) {
        }
        throw;
    }
}

// A column of a step's answer, looked up once for all its rows; a missing one fails as a read by name does.
int columna(const db::Answer& r, const QString& nombre)
{
    const int c = r.columnIndex(nombre);
    // Looked up once so the loops read each row by index; for a missing column the named read
    // produces the usual failure.
    if (c < 0)
        r.value(0, nombre);
    return c;
}

// "##,##0" of the rows' total, formatted again only when a row gives another.
class TotalFormateado {
public:
    const QString& operator()(qint64 n)
    {
        // The null check formats the first call even when n is 0, which equals the initial n_.
        if (n != n_ || texto_.isNull()) {
            n_ = n;
            texto_ = Format(n, kEntero);
        }
        return texto_;
    }

private:
    qint64 n_ = 0;
    QString texto_;
};

// The refusal carried by a write's answer, "" when none.
QString errorDe(const db::Answer& r)
{
    // An empty answer or one without an "Error" column means the write was accepted.
    if (r.isEmpty() || !r.hasColumn(QStringLiteral("Error")))
        return {};
    return r.value(0, QStringLiteral("Error")).str();
}

} // namespace

frmMov_ExplosionesExp::frmMov_ExplosionesExp()
{
    setObjectName(QStringLiteral("frmMov_ExplosionesExp"));
    setWindowTitle(QStringLiteral("Generar Explosion de Requerimientos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);
    // A number that does not parse, such as this initial text, reads as 0 in GeneraExplosion.
    IdExplosion = new QLineEdit(QStringLiteral("Auto"), this);
    IdExplosion->setObjectName(QStringLiteral("IdExplosion"));
    IdExplosion->setReadOnly(true);
    Descripcion = new QPlainTextEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));
    Descripcion->setReadOnly(true);
    Requerimientos = new QLineEdit(this);
    Requerimientos->setObjectName(QStringLiteral("Requerimientos"));
    Requerimientos->setReadOnly(true);
    auto* tipos = new QGroupBox(QStringLiteral("Preferencia de Formula:"), this);
    oTipo[0] = new QRadioButton(QStringLiteral("Formulación"), tipos);
    oTipo[0]->setObjectName(QStringLiteral("oTipo0"));
    // The tags mark each choice's preference value; GeneraExplosion gives 1 for the first button
    // checked and 2 otherwise.
    setTag(oTipo[0], QStringLiteral("1"));
    oTipo[1] = new QRadioButton(QStringLiteral("Fraccionamiento"), tipos);
    oTipo[1]->setObjectName(QStringLiteral("oTipo1"));
    setTag(oTipo[1], QStringLiteral("2"));
    // Fraccionamiento is the default, so tipo is 2 unless Formulación is chosen.
    oTipo[1]->setChecked(true);
    auto* ht = new QHBoxLayout(tipos);
    ht->addWidget(oTipo[0]);
    ht->addWidget(oTipo[1]);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(11.25);
    lPasos = new QLabel(this);
    lPasos->setObjectName(QStringLiteral("lPasos"));
    lPasos->setAlignment(Qt::AlignCenter);
    lPasos->setFont(tahoma);
    lAvance = new QLabel(this);
    lAvance->setObjectName(QStringLiteral("lAvance"));
    lAvance->setAlignment(Qt::AlignCenter);
    lAvance->setFont(tahoma);
    pbAvance = new QProgressBar(this);
    pbAvance->setObjectName(QStringLiteral("pbAvance"));
    pbAvance->setTextVisible(false); // the bar alone, no percentage
    pbAvance->setValue(0);
    avance_ = std::make_unique<Avance>(pbAvance, lAvance);
    btActualizar = boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = boton(this, "btRegresar", QStringLiteral("Salir"));
    conectar(btActualizar, &QPushButton::clicked, this, [this] { GeneraExplosion(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Número:"), IdExplosion);
    f->addRow(QStringLiteral("Descripcion:"), Descripcion);
    f->addRow(QStringLiteral("Requerimientos:"), Requerimientos);
    f->addRow(QString(), new QLabel(QStringLiteral("Doble click para seleccionar requerimientos"), this));
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btActualizar);
    b->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(tipos);
    v->addWidget(lPasos);
    v->addWidget(lAvance);
    v->addWidget(pbAvance);
    v->addLayout(b);
    setFixedSize(480, 420);
    centrar(this);
}

void frmMov_ExplosionesExp::Load()
{
    // Clears the step and progress labels each time the window loads.
    lPasos->setText(QString());
    lAvance->setText(QString());
}

void frmMov_ExplosionesExp::mostrarAvance(const QString& texto, int valor)
{
    // The run takes no input until it ends: the bar and its label are painted by Avance, not the event loop.
    avance_->mostrar(valor, texto);
}

void frmMov_ExplosionesExp::empezarPaso(const QString& paso)
{
    // Resets the progress and paints the step name at once, since the run does not return to the
    // event loop until it ends.
    avance_->empezar();
    lPasos->setText(paso);
    lPasos->repaint();
}

void frmMov_ExplosionesExp::GeneraExplosion()
{
    const int tipo = oTipo[0]->isChecked() ? 1 : 2;
    const qint64 explosion = IdExplosion->text().toLongLong();
    const QString paso1 = QStringLiteral("Paso 1 - Verificacion de formulas");
    const QString paso3 = QStringLiteral("Paso 3 - Explosion de Materiales");
    QString pasoActual;
    int filaActual = 0;
    // No input reaches the window while the run goes on (its message boxes included).
    struct SinEntrada {
        frmMov_ExplosionesExp* w;
        // Disables the two buttons and the two choices for the run; the destructor enables them
        // again on every return or throw.
        explicit SinEntrada(frmMov_ExplosionesExp* w) : w(w) { poner(false); }
        ~SinEntrada() { poner(true); }
        void poner(bool on)
        {
            for (QWidget* c : {static_cast<QWidget*>(w->btActualizar), static_cast<QWidget*>(w->btRegresar),
                               static_cast<QWidget*>(w->oTipo[0]), static_cast<QWidget*>(w->oTipo[1])})
                c->setEnabled(on);
        }
    } sinEntrada(this);
    try {
        // Step 1: the presentations of the explosion, each checked against the formula preference.
        pasoActual = paso1;
        empezarPaso(paso1);
        {
            // Scoped to step 1, so its connection closes before step 2 starts.
            ConexionDelPaso cn;
            db::ServerCall c(QStringLiteral("zubSetProduccionExplosiones"));
            c.opcion(QStringLiteral("02")).integer(QStringLiteral("IdExplosion"), explosion);
            const db::Answer r = cn.ejecutar(c);
            const QString error = errorDe(r);
            if (!error.isEmpty())
                throw FalloPaso{paso1 + QStringLiteral(": ") + error};
            // An empty answer means there is nothing to check; the run stops with a message.
            if (r.isEmpty()) {
                MensajeError(QStringLiteral("No se explosiono nada: los requerimientos de la explosion no tienen "
                                            "presentaciones"));
                return;
            }
            // The first row's Registros is the total; the bar's maximum is kept at least 1 so a
            // total of 0 still leaves a valid range.
            const qint64 registros = r.value(0, QStringLiteral("Registros")).toInt();
            pbAvance->setMaximum(int(qMax<qint64>(registros, 1)));
            const int cRegistros = columna(r, QStringLiteral("Registros"));
            const int cPresentacion = columna(r, QStringLiteral("IdPresentacion"));
            const int cCantidad = columna(r, QStringLiteral("Cantidad"));
            TotalFormateado total;
            enLotes(cn, [&](EnvioPorLotes& lote) {
                for (int i = 0; i < r.rowCount(); ++i) {
                    // Commits and repaints once a batch has run 50 ms, then the next abrir opens a
                    // new batch before the row is sent.
                    lote.respirar();
                    lote.abrir();
                    // One-based, so the label and any failure name the presentation as the user
                    // counts it.
                    filaActual = i + 1;
                    // For the third row of 1250 the label reads "Validado Presentacion 3 de
                    // 1,250".
                    mostrarAvance(QStringLiteral("Validado Presentacion ") + Format(qint64(filaActual), kEntero) +
                                      QStringLiteral(" de ") + total(r.value(i, cRegistros).toInt()),
                                  filaActual);
                    db::ServerCall p(QStringLiteral("zubSetProduccionExplosiones"));
                    p.opcion(QStringLiteral("03"))
                        .integer(QStringLiteral("IdPresentacion"), r.value(i, cPresentacion).toInt())
                        .text(QStringLiteral("IdUsuario"), gIdUsuario)
                        .integer(QStringLiteral("IdExplosion"), explosion)
                        .decimal(QStringLiteral("Cantidad"), r.value(i, cCantidad).toDouble())
                        .integer(QStringLiteral("TipoFormula"), tipo);
                    const QString e = errorDe(cn.ejecutar(p));
                    if (!e.isEmpty())
                        throw FalloPaso{paso1 + QStringLiteral(", presentacion %1: ").arg(filaActual) + e};
                }
            });
            // Paints the final state of the bar after the last row.
            avance_->pintar();
        }
        // Cleared so a failure in step 2 names no presentation.
        filaActual = 0;

        // Step 2: the report of the check.
        pasoActual = QStringLiteral("Paso 2 - Informe de Verificacion");
        lPasos->setText(pasoActual);
        lPasos->repaint();
        db::ServerCall c2(QStringLiteral("zubGetProduccionExplosiones"));
        c2.opcion(QStringLiteral("03")).integer(QStringLiteral("IdExplosion"), explosion);
        // Step 2 runs through Ejecutar, not a step connection, since step 1's connection is
        // already closed.
        const db::Answer conteo = Ejecutar(c2);
        const qint64 con = conteo.value(0, QStringLiteral("conFormula")).toInt();
        const qint64 sin = conteo.value(0, QStringLiteral("sinFormula")).toInt();
        const qint64 mas = conteo.value(0, QStringLiteral("masFormula")).toInt();
        // The counts are reported only when some presentation lacks a formula or has more than
        // one.
        if (sin > 0 || mas > 0) {
            const QString lfcr = QStringLiteral("\n\r");
            MensajeError(QStringLiteral("Se obtuvo la siguiente informacion: ") + lfcr + lfcr +
                         QStringLiteral("Presentaciones con formula valida y activa: ") + Format(con, kEntero) + lfcr +
                         QStringLiteral("Presentaciones con mas de una formula valida y activa: ") + Format(mas, kEntero) +
                         lfcr + QStringLiteral("Presentaciones sin formula valida y activa: ") + Format(sin, kEntero));
        }

        // Step 3: the material explosion of every presentation that has a version.
        if (con <= 0) {
            MensajeError(QStringLiteral("No se explosiono ninguna presentacion: ninguna tiene formula valida y activa"));
            return;
        }
        pasoActual = paso3;
        empezarPaso(paso3);
        {
            ConexionDelPaso cn;
            db::ServerCall c(QStringLiteral("zubGetProduccionExplosiones"));
            c.opcion(QStringLiteral("04")).integer(QStringLiteral("IdExplosion"), explosion);
            const db::Answer r = cn.ejecutar(c);
            if (r.isEmpty()) {
                MensajeError(QStringLiteral("No se explosiono ninguna presentacion"));
                return;
            }
            // As in step 1, the bar's maximum is the first row's Registros, at least 1.
            pbAvance->setMaximum(int(qMax<qint64>(r.value(0, QStringLiteral("Registros")).toInt(), 1)));
            const int cRegistros = columna(r, QStringLiteral("Registros"));
            const int cPresentacion = columna(r, QStringLiteral("IdPresentacion"));
            const int cCantidad = columna(r, QStringLiteral("Cantidad"));
            const int cVersion = columna(r, QStringLiteral("IdVersionFormula"));
            TotalFormateado total;
            enLotes(cn, [&](EnvioPorLotes& lote) {
                for (int i = 0; i < r.rowCount(); ++i) {
                    lote.respirar();
                    lote.abrir();
                    filaActual = i + 1;
                    mostrarAvance(QStringLiteral("Explosionando Presentacion ") + Format(qint64(filaActual), kEntero) +
                                      QStringLiteral(" de ") + total(r.value(i, cRegistros).toInt()),
                                  filaActual);
                    db::ServerCall p(QStringLiteral("zubSetProduccionExplosiones"));
                    p.opcion(QStringLiteral("04"))
                        .integer(QStringLiteral("IdPresentacion"), r.value(i, cPresentacion).toInt())
                        .integer(QStringLiteral("IdExplosion"), explosion)
                        .decimal(QStringLiteral("Cantidad"), r.value(i, cCantidad).toDouble())
                        .integer(QStringLiteral("IdVersionFormula"), r.value(i, cVersion).toInt());
                    const QString e = errorDe(cn.ejecutar(p));
                    if (!e.isEmpty())
                        throw FalloPaso{paso3 + QStringLiteral(", presentacion %1: ").arg(filaActual) + e};
                }
            });
            avance_->pintar();
        }
    } catch (const FalloPaso& f) {
        // A FalloPaso already carries its step and presentation, so only its text is shown.
        avance_->pintar();
        MensajeError(QStringLiteral("La explosion no se completo. ") + f.texto);
        return;
    } catch (const std::exception& e) {
        avance_->pintar();
        // A DbError shows its description; any other exception its what() text.
        const QString motivo = dynamic_cast<const db::DbError*>(&e) ? static_cast<const db::DbError&>(e).description()
                                                                    : QString::fromUtf8(e.what());
        // With filaActual 7 this adds ", presentacion 7"; outside a row loop it adds nothing.
        const QString fila = filaActual > 0 ? QStringLiteral(", presentacion %1").arg(filaActual) : QString();
        MensajeError(QStringLiteral("La explosion no se completo. ") + pasoActual + fila + QStringLiteral(": ") + motivo);
        return;
    }
    // Reached only when step 3 completes without a failure.
    prompts().mensaje(QStringLiteral("Explosion finalizada exitosamente"), QStringLiteral("Info"), Icono::Informacion,
                      Botones::Ok);
}
