-- The chart of accounts and what hangs on it: the attribute classes and
-- their assignment to accounts, and the wage accounts of department and
-- personnel type.
--
-- ation_pz: one row per account. dataid grows by 5 characters a level:
-- the classes are "00001", "00002" ... (lel 1, pid "00000", which stands
-- for the whole chart and has no row), the first-level accounts
-- "0000100001" ... (lel 2), and so on. Rec numbers the rows; F_jlid is
-- the Rec of the parent (0 for a class); child counts the sub-accounts (0
-- for a leaf). aCode is the user's code (digits by the level lengths
-- AcIDLength1..9), wh_mc the full name, Name the short name, mc_py the
-- mnemonic, Notes the memo, direction "d" debit or "l" credit. SYSROW
-- marks a system account (its direction is fixed), SUK a sealed one, deled
-- a deleted one. The JC_ flags (0/1) name the auxiliary accounting:
-- cash flow, department, employee, client, supplier, quantity (with
-- QtyUnit), project (of class Checkmcid), foreign currency (JC_WBid) and
-- settlement method; CUSSECT marks the custom items in use (item k is the
-- k-th character from the right). The opening amounts are money (scale 4):
-- JF_/DF_ debit/credit, T00 this year up to the start period, PR00 the
-- balance at the start period, JFDF_T this year's profit and loss, a
-- leading w the same in the foreign currency; Qty00 the opening quantity
-- (scale 8). Openings are entered on leaves; a parent holds the sum of
-- its children.
CREATE TABLE ation_pz (
    Rec       {{ID}},
    dataid    VARCHAR(50)  NOT NULL UNIQUE,
    pid       VARCHAR(50)  NOT NULL DEFAULT '',
    lel       INTEGER      NOT NULL DEFAULT 0,
    child     INTEGER      NOT NULL DEFAULT 0,
    F_jlid    INTEGER      NOT NULL DEFAULT 0,
    aCode     VARCHAR(25)  NOT NULL DEFAULT '',
    wh_mc     VARCHAR(60)  NOT NULL DEFAULT '',
    Name      VARCHAR(30)  NOT NULL DEFAULT '',
    mc_py     VARCHAR(255) NOT NULL DEFAULT '',
    Notes     VARCHAR(256) NOT NULL DEFAULT '',
    direction VARCHAR(1)   NOT NULL DEFAULT 'd',
    SYSROW    INTEGER      NOT NULL DEFAULT 0,
    SUK       INTEGER      NOT NULL DEFAULT 0,
    deled     INTEGER      NOT NULL DEFAULT 0,
    JC_XJ     INTEGER      NOT NULL DEFAULT 0,
    JC_BM     INTEGER      NOT NULL DEFAULT 0,
    JC_ZY     INTEGER      NOT NULL DEFAULT 0,
    JC_KH     INTEGER      NOT NULL DEFAULT 0,
    JC_DW     INTEGER      NOT NULL DEFAULT 0,
    JC_QTY    INTEGER      NOT NULL DEFAULT 0,
    QtyUnit   VARCHAR(26)  NOT NULL DEFAULT '',
    JC_Mtion  INTEGER      NOT NULL DEFAULT 0,
    Checkmcid VARCHAR(25)  NOT NULL DEFAULT '',
    JC_WB     INTEGER      NOT NULL DEFAULT 0,
    JC_WBid   INTEGER      NOT NULL DEFAULT 0,
    JC_jtion  INTEGER      NOT NULL DEFAULT 0,
    CUSSECT   VARCHAR(30)  NOT NULL DEFAULT '000000000000000000000000000000',
    WBLid     INTEGER      NOT NULL DEFAULT 0,
    JF_T00    BIGINT       NOT NULL DEFAULT 0,
    DF_T00    BIGINT       NOT NULL DEFAULT 0,
    JF_PR00   BIGINT       NOT NULL DEFAULT 0,
    DF_PR00   BIGINT       NOT NULL DEFAULT 0,
    JFDF_T    BIGINT       NOT NULL DEFAULT 0,
    wJF_T00   BIGINT       NOT NULL DEFAULT 0,
    wDF_T00   BIGINT       NOT NULL DEFAULT 0,
    wJF_PR00  BIGINT       NOT NULL DEFAULT 0,
    wDF_PR00  BIGINT       NOT NULL DEFAULT 0,
    wJFDF_T   BIGINT       NOT NULL DEFAULT 0,
    Qty00     BIGINT       NOT NULL DEFAULT 0
);
CREATE INDEX ation_pz_pid ON ation_pz (pid);
CREATE INDEX ation_pz_acode ON ation_pz (aCode);

-- The attribute classes an account can be given (cash, bank, income,
-- expense, profit ...): an account holds at most one class of each
-- MutexGroup; a class with a Direction takes accounts of that direction
-- only, one with a PID only accounts whose parent is that account.
CREATE TABLE Pz_SetAtypeType (
    sx_ID      INTEGER     NOT NULL PRIMARY KEY,
    TypeName   VARCHAR(40) NOT NULL DEFAULT '',
    MutexGroup INTEGER     NOT NULL DEFAULT 0,
    Direction  VARCHAR(1)  NOT NULL DEFAULT '',
    PID        VARCHAR(50) NOT NULL DEFAULT ''
);

-- The classes given to accounts. A class given to an account holds for
-- its sub-accounts too (the row's acid is the beginning of their ids).
CREATE TABLE Pz_szationlb (
    acid  VARCHAR(50) NOT NULL,
    SX_ID INTEGER     NOT NULL,
    PRIMARY KEY (acid, SX_ID)
);

-- The wage account of each department and personnel type ("0" production
-- staff, "1" the others; DdataId "99999" the employees without a
-- department), with the auxiliary items and quantities its voucher line
-- carries (quantities scale 8, Total money scale 4).
CREATE TABLE Z_BMGZ_JZ (
    DdataId   VARCHAR(50)  NOT NULL,
    GC_LX     VARCHAR(1)   NOT NULL,
    AcId      VARCHAR(50)  NOT NULL DEFAULT '',
    AtionName VARCHAR(255) NOT NULL DEFAULT '',
    dcID      VARCHAR(50)  NOT NULL DEFAULT '',
    EType     VARCHAR(50)  NOT NULL DEFAULT '',
    ProctID   VARCHAR(50)  NOT NULL DEFAULT '',
    McID      VARCHAR(50)  NOT NULL DEFAULT '',
    JF_TQty   BIGINT       NOT NULL DEFAULT 0,
    DF_TQty   BIGINT       NOT NULL DEFAULT 0,
    Total     BIGINT       NOT NULL DEFAULT 0,
    PRIMARY KEY (DdataId, GC_LX)
);
