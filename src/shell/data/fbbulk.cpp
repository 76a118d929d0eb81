#include "shell/data/fbbulk.h"

#include <QFile>

#include <unordered_set>
#include <utility>

#include "shell/data/fbapi.h"

using namespace Firebird;
using namespace fbapi;

// -------------------------------------------------------------- FbConnection

FbConnection::FbConnection() = default;

FbConnection::~FbConnection() { Detach(); }

void FbConnection::Attach(const QString& database, const QString& user, const QString& password)
{
    Detach();
    Status st;
    IXpbBuilder* dpb = Master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.Check();
    const QByteArray u = user.toUtf8(), p = password.toUtf8();
    dpb->insertString(&st, isc_dpb_user_name, u.constData());
    dpb->insertString(&st, isc_dpb_password, p.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    if (st.Failed()) {
        dpb->dispose();
        st.Raise();
    }
    IProvider* provider = Master()->getDispatcher();
    const QByteArray name = QFile::encodeName(database);
    IAttachment* att = provider->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    provider->release();
    dpb->dispose();
    st.Check();
    att_ = att;
    lost_ = false;
    database_ = database;
    user_ = user;
    password_ = password;
    ++epoch_;
}

void FbConnection::reattach()
{
    try {
        Attach(database_, user_, password_);
    } catch (const DatabaseError& e) {
        lost_ = true;
        throw DatabaseConnectionLost(
            (QStringLiteral("The connection to the database server was lost, and connecting again failed:\n") +
             QString::fromUtf8(e.what()))
                .toStdString(),
            e.Codes());
    }
}

void FbConnection::Detach()
{
    lost_ = false;
    if (!att_)
        return;
    // The engine refuses to detach with transactions open: end them
    // first (a copy, as each rollback leaves the set).
    const std::unordered_set<FbTransaction*> open = active_;
    for (FbTransaction* t : open)
        t->Rollback();
    active_.clear();
    Status st;
    att_->detach(&st);
    if (st.Failed())
        att_->release();  // a connection already lost: nothing to end on the server
    att_ = nullptr;
    ++epoch_;
}

// ------------------------------------------------------------- FbTransaction

FbTransaction::FbTransaction(FbConnection& connection) : connection_(&connection) {}

FbTransaction::~FbTransaction() { Rollback(); }

ITransaction* FbTransaction::handle() const
{
    if (!tr_)
        Fail("Transaction is not active");
    return tr_;
}

IAttachment* FbTransaction::attachment() const { return att_; }

void FbTransaction::start(const unsigned char* tpb, unsigned length)
{
    if (tr_)
        Fail("Transaction is already active");
    if (connection_->lost_)
        connection_->reattach();
    IAttachment* att = connection_->att_;
    if (!att)
        Fail("Database is not open");
    Status st(connection_);
    ITransaction* tr = att->startTransaction(&st, length, tpb);
    st.Check();
    tr_ = tr;
    att_ = att;
    writes_ = false;
    connection_->active_.insert(this);
    ++generation_;
}

void FbTransaction::StartRead()
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    start(tpb, sizeof tpb);
}

void FbTransaction::StartWrite(int lockTimeoutSeconds)
{
    unsigned char tpb[16];
    unsigned n = 0;
    tpb[n++] = isc_tpb_version3;
    tpb[n++] = isc_tpb_write;
    tpb[n++] = isc_tpb_concurrency;
    tpb[n++] = isc_tpb_wait;
    if (lockTimeoutSeconds > 0) {
        tpb[n++] = isc_tpb_lock_timeout;
        tpb[n++] = 4;
        for (int i = 0; i < 4; ++i)  // little-endian, as every parameter block
            tpb[n++] = static_cast<unsigned char>((uint32_t(lockTimeoutSeconds) >> (8 * i)) & 0xFF);
    }
    start(tpb, n);
    writes_ = true;
}

void FbTransaction::Commit()
{
    handle();
    if (writes_ && connection_->commitCheck_) {
        try {
            connection_->commitCheck_();
        } catch (...) {
            Rollback();
            throw;
        }
    }
    ITransaction* tr = tr_;
    connection_->active_.erase(this);
    tr_ = nullptr;
    Status st(connection_);
    tr->commit(&st);
    if (!st.Failed())
        return;  // the commit released the transaction
    // The failed transaction still holds its locks on the server: end it here.
    Status ignored;
    tr->rollback(&ignored);
    if (ignored.Failed())
        tr->release();
    st.Raise();
}

void FbTransaction::Rollback()
{
    if (!tr_)
        return;
    ITransaction* tr = tr_;
    connection_->active_.erase(this);
    tr_ = nullptr;
    Status st(connection_);
    tr->rollback(&st);
    if (st.Failed())
        tr->release();  // ended with its attachment, or the connection is lost
}
