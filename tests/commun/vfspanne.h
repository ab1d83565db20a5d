/*
 * Each file opened through this layer is laid out as a Fichier header followed by the default
 * layer's own file object. ouvrir hands that inner object to the default layer, then points the
 * header at Methodes. Methodes forwards every call to the inner object, but writes and syncs first
 * check the current fault, and each refusal raises a counter the test reads back. The destructor
 * removes the layer and makes the saved layer the default again; files still open keep pointing at
 * this object through their header.
 */
#pragma once
// A file layer for SQLite, registered as the default one while it lives, that passes every call
// to the layer that was the default and fails writes on demand the way a machine does: a full
// disk, a disk error, a read-only file, a folder where the journal cannot be made. Only the
// engine's documented file-layer interface is used (sqlite3_vfs_register and its methods).
#include <sqlite3.h>

#include <cstring>

namespace cofrelis::test {

class VfsEnPanne
{
public:
    enum class Panne { Aucune, DisquePlein, ErreurDisque, FichierLectureSeule, DossierLectureSeule };

    VfsEnPanne()
    {
        m_origine = sqlite3_vfs_find(nullptr);
        std::memset(&m_vfs, 0, sizeof m_vfs);
        // Version 2 reaches xCurrentTimeInt64; the fields of later versions stay null from the
        // memset.
        m_vfs.iVersion = 2;
        // The engine allocates szOsFile bytes for each open file, so the default layer's file
        // object fits right after the header (ouvrir places it at w + 1).
        m_vfs.szOsFile = int(sizeof(Fichier)) + m_origine->szOsFile;
        m_vfs.mxPathname = m_origine->mxPathname;
        m_vfs.zName = "cofrelis-panne";
        // The engine passes the static callbacks only the sqlite3_vfs pointer, and they find this
        // object again through pAppData (see soi).
        m_vfs.pAppData = this;
        m_vfs.xOpen = &VfsEnPanne::ouvrir;
        // Calls that do not touch file contents go straight to the layer that was the default.
        m_vfs.xDelete = [](sqlite3_vfs *v, const char *n, int s) { return origine(v)->xDelete(origine(v), n, s); };
        m_vfs.xAccess = [](sqlite3_vfs *v, const char *n, int f, int *r) { return origine(v)->xAccess(origine(v), n, f, r); };
        m_vfs.xFullPathname = [](sqlite3_vfs *v, const char *n, int t, char *r) {
            return origine(v)->xFullPathname(origine(v), n, t, r);
        };
        m_vfs.xDlOpen = [](sqlite3_vfs *v, const char *n) { return origine(v)->xDlOpen(origine(v), n); };
        m_vfs.xDlError = [](sqlite3_vfs *v, int t, char *m) { origine(v)->xDlError(origine(v), t, m); };
        m_vfs.xDlSym = [](sqlite3_vfs *v, void *h, const char *s) { return origine(v)->xDlSym(origine(v), h, s); };
        m_vfs.xDlClose = [](sqlite3_vfs *v, void *h) { origine(v)->xDlClose(origine(v), h); };
        m_vfs.xRandomness = [](sqlite3_vfs *v, int n, char *o) { return origine(v)->xRandomness(origine(v), n, o); };
        m_vfs.xSleep = [](sqlite3_vfs *v, int us) { return origine(v)->xSleep(origine(v), us); };
        m_vfs.xCurrentTime = [](sqlite3_vfs *v, double *t) { return origine(v)->xCurrentTime(origine(v), t); };
        m_vfs.xGetLastError = [](sqlite3_vfs *v, int n, char *m) { return origine(v)->xGetLastError(origine(v), n, m); };
        m_vfs.xCurrentTimeInt64 = [](sqlite3_vfs *v, sqlite3_int64 *t) {
            return origine(v)->xCurrentTimeInt64(origine(v), t);
        };
        // The 1 makes this the default layer, so connections that name no layer open through it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~VfsEnPanne()
    {
        // Once this layer is gone the engine picks some other default, so registering the saved
        // one with 1 restores it as the default.
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_origine, 1);
    }
    // Not copyable, because the engine holds the address of m_vfs and pAppData points at this
    // object.
    VfsEnPanne(const VfsEnPanne &) = delete;
    VfsEnPanne &operator=(const VfsEnPanne &) = delete;

    // Takes effect at the next opening of a file for a read-only file or folder, at once for the
    // others.
    void definir(Panne panne) { m_panne = panne; }
    Panne panne() const { return m_panne; }
    // The writes (and openings for writing) refused since the layer was made.
    int refus() const { return m_refus; }

private:
    sqlite3_vfs m_vfs;
    sqlite3_vfs *m_origine = nullptr;
    Panne m_panne = Panne::Aucune;
    int m_refus = 0;

    // base comes first, so the engine's sqlite3_file pointer and this struct share one address
    // (see fichier).
    struct Fichier
    {
        sqlite3_file base;
        VfsEnPanne *vfs;
        sqlite3_file *reel;
    };

    static VfsEnPanne *soi(sqlite3_vfs *v) { return static_cast<VfsEnPanne *>(v->pAppData); }
    static sqlite3_vfs *origine(sqlite3_vfs *v) { return soi(v)->m_origine; }
    static Fichier *fichier(sqlite3_file *f) { return reinterpret_cast<Fichier *>(f); }
    static sqlite3_file *reel(sqlite3_file *f) { return fichier(f)->reel; }

    static int ouvrir(sqlite3_vfs *v, const char *nom, sqlite3_file *f, int drapeaux, int *sortie)
    {
        VfsEnPanne *s = soi(v);
        Fichier *w = fichier(f);
        // pMethods stays null until the real opening succeeds, so after a failed opening the
        // engine does not call xClose on this file.
        w->base.pMethods = nullptr;
        w->vfs = s;
        w->reel = reinterpret_cast<sqlite3_file *>(w + 1);
        const bool principal = drapeaux & SQLITE_OPEN_MAIN_DB;
        // The main journal is made beside the database, so refusing to open it stands for a folder
        // where no file can be created.
        if (s->m_panne == Panne::DossierLectureSeule && (drapeaux & SQLITE_OPEN_MAIN_JOURNAL)) {
            ++s->m_refus;
            return SQLITE_CANTOPEN;
        }
        // A file the system lets this process read only: the engine opens it for reading.
        if (s->m_panne == Panne::FichierLectureSeule && principal && (drapeaux & SQLITE_OPEN_READWRITE)) {
            // READWRITE|CREATE|MAIN_DB becomes READONLY|MAIN_DB; the default layer opens the file
            // for reading, and the refusal counts once per opening.
            drapeaux = (drapeaux & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            ++s->m_refus;
        }
        const int rc = s->m_origine->xOpen(s->m_origine, nom, w->reel, drapeaux, sortie);
        // The inner file's pMethods shows whether the default layer opened it, and the header
        // follows that state whatever rc says.
        if (w->reel->pMethods)
            w->base.pMethods = &Methodes;
        return rc;
    }

    // A write refused as the machine would: nothing of it reaches the file.
    static int ecriture(sqlite3_file *f, int code)
    {
        VfsEnPanne *s = fichier(f)->vfs;
        // Only an error code is counted, and it returns before the real file is touched.
        if (code == SQLITE_OK)
            return SQLITE_OK;
        ++s->m_refus;
        return code;
    }
    static int codeEcriture(sqlite3_file *f)
    {
        // Only DisquePlein and ErreurDisque fail plain writes; the two read-only faults act at
        // opening.
        switch (fichier(f)->vfs->m_panne) {
        case Panne::DisquePlein:
            return SQLITE_FULL;
        case Panne::ErreurDisque:
            return SQLITE_IOERR_WRITE;
        default:
            return SQLITE_OK;
        }
    }

    // Version 3 table, so the shared-memory and fetch entries are also given and passed on
    // unchanged.
    static inline const sqlite3_io_methods Methodes = {
        3,
        [](sqlite3_file *f) {
            sqlite3_file *r = reel(f);
            // The inner file is closed only if it was opened, and then the header's pMethods is
            // cleared.
            const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return reel(f)->pMethods->xRead(reel(f), b, n, o); },
        [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            if (const int code = codeEcriture(f); code != SQLITE_OK)
                return ecriture(f, code);
            return reel(f)->pMethods->xWrite(reel(f), b, n, o);
        },
        [](sqlite3_file *f, sqlite3_int64 t) { return reel(f)->pMethods->xTruncate(reel(f), t); },
        [](sqlite3_file *f, int d) {
            // A disk error also fails sync and counts as a refusal; a full disk lets sync through.
            if (fichier(f)->vfs->m_panne == Panne::ErreurDisque)
                return ecriture(f, SQLITE_IOERR_FSYNC);
            return reel(f)->pMethods->xSync(reel(f), d);
        },
        [](sqlite3_file *f, sqlite3_int64 *t) { return reel(f)->pMethods->xFileSize(reel(f), t); },
        [](sqlite3_file *f, int l) { return reel(f)->pMethods->xLock(reel(f), l); },
        [](sqlite3_file *f, int l) { return reel(f)->pMethods->xUnlock(reel(f), l); },
        [](sqlite3_file *f, int *r) { return reel(f)->pMethods->xCheckReservedLock(reel(f), r); },
        [](sqlite3_file *f, int op, void *a) { return reel(f)->pMethods->xFileControl(reel(f), op, a); },
        [](sqlite3_file *f) { return reel(f)->pMethods->xSectorSize(reel(f)); },
        [](sqlite3_file *f) { return reel(f)->pMethods->xDeviceCharacteristics(reel(f)); },
        [](sqlite3_file *f, int p, int t, int e, void volatile **a) {
            return reel(f)->pMethods->xShmMap(reel(f), p, t, e, a);
        },
        [](sqlite3_file *f, int o, int n, int d) { return reel(f)->pMethods->xShmLock(reel(f), o, n, d); },
        [](sqlite3_file *f) { reel(f)->pMethods->xShmBarrier(reel(f)); },
        [](sqlite3_file *f, int d) { return reel(f)->pMethods->xShmUnmap(reel(f), d); },
        [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return reel(f)->pMethods->xFetch(reel(f), o, n, p); },
        [](sqlite3_file *f, sqlite3_int64 o, void *p) { return reel(f)->pMethods->xUnfetch(reel(f), o, p); },
    };

};

} // namespace cofrelis::test
