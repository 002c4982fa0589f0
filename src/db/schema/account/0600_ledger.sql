-- The ledger: voucher types, vouchers and their lines, the maintained
-- account balances, the auxiliary openings, currencies, the custom line
-- items, the profit and loss pairs, the queue of prepared vouchers and
-- the cash-flow items. Money is BIGINT of scale 4; quantities, prices,
-- exchange rates and custom items 11 and 12 BIGINT of scale 8.

-- Voucher types: full name (cwpz_qm), short name (cwpz_jm) and the group
-- (zu_No) the system value "vtGroupNo" chooses.
CREATE TABLE B_cwpz_lx (
    cwpzid  INTEGER     NOT NULL PRIMARY KEY,
    cwpz_qm VARCHAR(30) NOT NULL DEFAULT '',
    cwpz_jm VARCHAR(10) NOT NULL DEFAULT '',
    zu_No   INTEGER     NOT NULL DEFAULT 1
);

INSERT INTO B_cwpz_lx (cwpzid, cwpz_qm, cwpz_jm, zu_No) VALUES
    (1, '记账凭证', '记', 1),
    (2, '收款凭证', '收', 2),
    (3, '付款凭证', '付', 2),
    (4, '转账凭证', '转', 2),
    (5, '现金收款凭证', '现收', 3),
    (6, '现金付款凭证', '现付', 3),
    (7, '银行收款凭证', '银收', 3),
    (8, '银行付款凭证', '银付', 3),
    (9, '转账凭证', '转账', 3);

-- Voucher headers. dcode is the voucher id (taken from Pz_Seq); Draft 2
-- a saved voucher, 1 an unfinished one (pz_no 0). The state beside Draft:
-- CHECKE the auditor, accte the poster, skrid the cashier who signed,
-- Qxren_no the operator who voided it (Hfren_no who restored it), JC_err
-- the operator who marked it wrong. MS_zt the source (1 bills, 2 fixed
-- assets, 3 payroll, 5 entered or imported, 11/12 interfaces) with
-- Origindcode the source's id; SrcKind the kind of a system voucher;
-- UsedType 2 a profit and loss carry-forward, 3 an exchange gain or loss.
-- RED_ndx 'T' on a reversed original, RED_Z and RED_ndx 'T' on its red
-- voucher, which names the original in RedSrcdcode. HasCash 1 when a
-- line is on a cash or bank account. RowVer counts the replacements.
CREATE TABLE Pz_sd_lead (
    dcode       {{KEY}},
    billstyle   INTEGER      NOT NULL DEFAULT 125,
    Draft       INTEGER      NOT NULL DEFAULT 2,
    Year        INTEGER      NOT NULL DEFAULT 0,
    Period      INTEGER      NOT NULL DEFAULT 0,
    Date        VARCHAR(10)  NOT NULL DEFAULT '',
    TS_type     INTEGER      NOT NULL DEFAULT 1,
    pz_no       INTEGER      NOT NULL DEFAULT 0,
    Attach      INTEGER      NOT NULL DEFAULT 0,
    ZY          VARCHAR(250) NOT NULL DEFAULT '',
    MS_zt       INTEGER      NOT NULL DEFAULT 5,
    Origindcode BIGINT       NOT NULL DEFAULT 0,
    RED_Z       VARCHAR(1)   NOT NULL DEFAULT 'F',
    RED_ndx     VARCHAR(1)   NOT NULL DEFAULT 'F',
    ZDR         VARCHAR(25)  NOT NULL DEFAULT '',
    CHECKE      VARCHAR(25)  NOT NULL DEFAULT '',
    accte       VARCHAR(25)  NOT NULL DEFAULT '',
    skrid       VARCHAR(25)  NOT NULL DEFAULT '',
    Qxren_no    VARCHAR(25)  NOT NULL DEFAULT '',
    Hfren_no    VARCHAR(25)  NOT NULL DEFAULT '',
    JC_err      VARCHAR(25)  NOT NULL DEFAULT '',
    XJLL_lock   INTEGER      NOT NULL DEFAULT 0,
    XJLL_eid    VARCHAR(25)  NOT NULL DEFAULT '',
    XJLL_sid    VARCHAR(60)  NOT NULL DEFAULT '',
    XJLL_JS     INTEGER      NOT NULL DEFAULT 0,
    RedSrcdcode BIGINT       NOT NULL DEFAULT 0,
    SrcKind     VARCHAR(1)   NOT NULL DEFAULT '',
    UsedType    INTEGER      NOT NULL DEFAULT 0,
    HasCash     INTEGER      NOT NULL DEFAULT 0,
    RowVer      INTEGER      NOT NULL DEFAULT 0
);

-- The numbers are unique per year, period and type among saved vouchers;
-- the origin and unfinished indexes are partial, so an entered voucher
-- never touches them.
CREATE UNIQUE INDEX Pz_sd_lead_number ON Pz_sd_lead (Year, Period, TS_type, pz_no) WHERE Draft = 2;
CREATE INDEX Pz_sd_lead_origin ON Pz_sd_lead (Origindcode, MS_zt) WHERE Origindcode <> 0;
CREATE INDEX Pz_sd_lead_unfinished ON Pz_sd_lead (Date) WHERE Draft = 1;
CREATE INDEX Pz_sd_lead_void ON Pz_sd_lead (Date) WHERE Qxren_no <> '';

-- Voucher lines, with the header's Year, Period and Date. JF_ debit, DF_
-- credit: amounts, quantities (QTY) and foreign amounts (wJF_/wDF_, rate
-- W_Sl). The auxiliary items: dcid partner, if_KH 1 when it is a
-- customer, proctid department, zcid employee, McID project, jcid the
-- settlement method with its bill number J_djNo and date JDate. State U
-- saved, P posted, X not counted (unfinished or void). Two indexes only:
-- every index costs each saved line a page.
CREATE TABLE Pz_sd (
    dj_jlid    {{ROWID}},
    dcode      BIGINT       NOT NULL,
    LineNo     INTEGER      NOT NULL DEFAULT 0,
    Year       INTEGER      NOT NULL DEFAULT 0,
    Period     INTEGER      NOT NULL DEFAULT 0,
    Date       VARCHAR(10)  NOT NULL DEFAULT '',
    acid       VARCHAR(50)  NOT NULL DEFAULT '',
    JF_TTotal  BIGINT       NOT NULL DEFAULT 0,
    DF_TTotal  BIGINT       NOT NULL DEFAULT 0,
    JF_TQTY    BIGINT       NOT NULL DEFAULT 0,
    DF_TQTY    BIGINT       NOT NULL DEFAULT 0,
    Price      BIGINT       NOT NULL DEFAULT 0,
    wJF_TTotal BIGINT       NOT NULL DEFAULT 0,
    wDF_TTotal BIGINT       NOT NULL DEFAULT 0,
    W_Sl       BIGINT       NOT NULL DEFAULT 0,
    Notes      VARCHAR(250) NOT NULL DEFAULT '',
    memo       VARCHAR(250) NOT NULL DEFAULT '',
    dcid       VARCHAR(25)  NOT NULL DEFAULT '',
    if_KH      INTEGER      NOT NULL DEFAULT 0,
    proctid    VARCHAR(25)  NOT NULL DEFAULT '',
    zcid       VARCHAR(25)  NOT NULL DEFAULT '',
    McID       VARCHAR(50)  NOT NULL DEFAULT '',
    jcid       VARCHAR(25)  NOT NULL DEFAULT '',
    J_djNo     VARCHAR(30)  NOT NULL DEFAULT '',
    JDate      VARCHAR(10)  NOT NULL DEFAULT '',
    USEDTYPE   INTEGER      NOT NULL DEFAULT 0,
    TYPE       INTEGER      NOT NULL DEFAULT 0,
    READONLY   VARCHAR(1)   NOT NULL DEFAULT 'F',
    red_Z      VARCHAR(1)   NOT NULL DEFAULT 'F',
    MX_ZU      VARCHAR(30)  NOT NULL DEFAULT '',
    State      VARCHAR(1)   NOT NULL DEFAULT 'U'
);

-- By voucher, for loading one; by date, voucher and account for the
-- readers of a whole date range (the vouchers of a period; whole periods of
-- an account are read from the balance rows); by account and date for the
-- readers of one account's lines in a range (the detail ledger, the
-- journals, the edges of a range cut by the periods), which seek the
-- account, a leaf by its id and a parent by each account of the chart
-- under it, so that they visit that account's lines of the range only,
-- however many lines the other accounts and the other months hold. The
-- lines of a saved voucher share its date and an id that mostly grows, so
-- they land on one page of the date index; in the account index each line
-- goes to its account's entries, about a page of its own.
CREATE INDEX Pz_sd_voucher ON Pz_sd (dcode, LineNo);
CREATE INDEX Pz_sd_date ON Pz_sd (Date, dcode, acid);
CREATE INDEX Pz_sd_account ON Pz_sd (acid, Date);

-- The custom items of the lines that carry any (dj_jlid is the line's).
CREATE TABLE Pz_sdsup (
    dj_jlid {{KEY}},
    dcode   BIGINT       NOT NULL,
    zdyxm1  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm2  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm3  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm4  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm5  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm6  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm7  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm8  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm9  VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm10 VARCHAR(120) NOT NULL DEFAULT '',
    zdyxm11 BIGINT       NOT NULL DEFAULT 0,
    zdyxm12 BIGINT       NOT NULL DEFAULT 0,
    zdyxm13 INTEGER      NOT NULL DEFAULT 0,
    zdyxm14 INTEGER      NOT NULL DEFAULT 0,
    zdyxm15 VARCHAR(10)  NOT NULL DEFAULT '',
    zdyxm16 VARCHAR(10)  NOT NULL DEFAULT ''
);

CREATE INDEX Pz_sdsup_voucher ON Pz_sdsup (dcode);

-- Id counters: "voucher" hands out voucher, draft and queue entry ids in
-- blocks, so the ids are unique in the account set but not gap-free.
CREATE TABLE Pz_Seq (
    SeqName VARCHAR(30) NOT NULL PRIMARY KEY,
    LastId  BIGINT      NOT NULL DEFAULT 0
);

INSERT INTO Pz_Seq (SeqName, LastId) VALUES ('voucher', 0);

-- The last voucher number taken per year, period and type: its row is
-- the lock two savers of the same type and period queue on.
CREATE TABLE Pz_VchSeq (
    Year    INTEGER NOT NULL,
    Period  INTEGER NOT NULL,
    TS_type INTEGER NOT NULL,
    LastNo  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Year, Period, TS_type)
);

-- The maintained balances: per year, posting account, period and layer
-- (U saved, P posted) the sums of the counted lines: debit and credit
-- amounts, quantities, foreign amounts and the amounts of the profit and
-- loss carry-forward (lines of USEDTYPE 2). Pz_AuxBal holds the same per
-- auxiliary combination for accounts with auxiliary accounting. Both are
-- clustered by period and layer first: a saved voucher's rows are those of
-- one period, so they share the pages of that period's rows instead of
-- each account's twelve periods taking a page of their own.
CREATE TABLE Pz_AcBal (
    Year    INTEGER     NOT NULL,
    acid    VARCHAR(50) NOT NULL,
    Period  INTEGER     NOT NULL,
    Layer   VARCHAR(1)  NOT NULL,
    DrAmt   BIGINT      NOT NULL DEFAULT 0,
    CrAmt   BIGINT      NOT NULL DEFAULT 0,
    DrQty   BIGINT      NOT NULL DEFAULT 0,
    CrQty   BIGINT      NOT NULL DEFAULT 0,
    DrFx    BIGINT      NOT NULL DEFAULT 0,
    CrFx    BIGINT      NOT NULL DEFAULT 0,
    JzDrAmt BIGINT      NOT NULL DEFAULT 0,
    JzCrAmt BIGINT      NOT NULL DEFAULT 0,
    Lines   BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Year, Period, Layer, acid)
) {{NOROWID}};

CREATE TABLE Pz_AuxBal (
    Year    INTEGER     NOT NULL,
    acid    VARCHAR(50) NOT NULL,
    proctid VARCHAR(25) NOT NULL,
    dcid    VARCHAR(25) NOT NULL,
    zcid    VARCHAR(25) NOT NULL,
    McID    VARCHAR(50) NOT NULL,
    Period  INTEGER     NOT NULL,
    Layer   VARCHAR(1)  NOT NULL,
    DrAmt   BIGINT      NOT NULL DEFAULT 0,
    CrAmt   BIGINT      NOT NULL DEFAULT 0,
    DrQty   BIGINT      NOT NULL DEFAULT 0,
    CrQty   BIGINT      NOT NULL DEFAULT 0,
    DrFx    BIGINT      NOT NULL DEFAULT 0,
    CrFx    BIGINT      NOT NULL DEFAULT 0,
    JzDrAmt BIGINT      NOT NULL DEFAULT 0,
    JzCrAmt BIGINT      NOT NULL DEFAULT 0,
    Lines   BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Year, Period, Layer, acid, proctid, dcid, zcid, McID)
) {{NOROWID}};

-- Auxiliary openings: per account and combination of supplier (dcid),
-- customer (clientid), department (ddataid), employee (zcid) and project
-- (mcid) the opening columns of ation_pz; the rows of an account add up
-- to its ation_pz row.
CREATE TABLE Pz_qc (
    hsdataid {{ID}},
    acid     VARCHAR(50) NOT NULL,
    ddataid  VARCHAR(25) NOT NULL DEFAULT '',
    dcid     VARCHAR(25) NOT NULL DEFAULT '',
    zcid     VARCHAR(25) NOT NULL DEFAULT '',
    clientid VARCHAR(25) NOT NULL DEFAULT '',
    mcid     VARCHAR(50) NOT NULL DEFAULT '',
    qty      BIGINT      NOT NULL DEFAULT 0,
    JF_T00   BIGINT      NOT NULL DEFAULT 0,
    DF_T00   BIGINT      NOT NULL DEFAULT 0,
    JF_PR00  BIGINT      NOT NULL DEFAULT 0,
    DF_PR00  BIGINT      NOT NULL DEFAULT 0,
    JFDF_T   BIGINT      NOT NULL DEFAULT 0,
    wJF_T00  BIGINT      NOT NULL DEFAULT 0,
    wDF_T00  BIGINT      NOT NULL DEFAULT 0,
    wJF_PR00 BIGINT      NOT NULL DEFAULT 0,
    wDF_PR00 BIGINT      NOT NULL DEFAULT 0,
    wJFDF_T  BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX Pz_qc_account ON Pz_qc (acid);

-- Currencies (Flat the decimals shown, MaxError the largest rounding
-- difference, Hacid the exchange gain and loss account) and their rates
-- per period (Rate the book rate, tzRate the adjustment rate; if_jcdj
-- the exchange voucher of the period).
CREATE TABLE Pz_Wb (
    Wbid     INTEGER     NOT NULL PRIMARY KEY,
    Name     VARCHAR(30) NOT NULL DEFAULT '',
    Flat     INTEGER     NOT NULL DEFAULT 2,
    MaxError BIGINT      NOT NULL DEFAULT 0,
    Hacid    VARCHAR(50) NOT NULL DEFAULT '',
    deled    INTEGER     NOT NULL DEFAULT 0,
    Symbol   VARCHAR(10) NOT NULL DEFAULT ''
);

CREATE TABLE Pz_Wbrate (
    dataid  {{ID}},
    Wbid    INTEGER NOT NULL,
    Year    INTEGER NOT NULL,
    Period  INTEGER NOT NULL,
    Rate    BIGINT  NOT NULL DEFAULT 0,
    tzRate  BIGINT  NOT NULL DEFAULT 0,
    if_jcdj BIGINT  NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX Pz_Wbrate_period ON Pz_Wbrate (Wbid, Year, Period);

-- The custom line items 1..16: name, whether it must be entered
-- (NotNeed 1), data type and length.
CREATE TABLE Pz_zdyationxm (
    ItemId    INTEGER     NOT NULL PRIMARY KEY,
    ItemName  VARCHAR(30) NOT NULL DEFAULT '',
    NotNeed   INTEGER     NOT NULL DEFAULT 0,
    DataType  INTEGER     NOT NULL DEFAULT 0,
    MaxLength INTEGER     NOT NULL DEFAULT 0
);

-- Profit and loss carry-forward pairs: the P&L account and the profit
-- account it is carried to.
CREATE TABLE pz_Jzsy (
    ConID    {{ID}},
    SYAcID   VARCHAR(50) NOT NULL DEFAULT '',
    NRAcID   VARCHAR(50) NOT NULL DEFAULT '',
    ifselect INTEGER     NOT NULL DEFAULT 0,
    SX_id    INTEGER     NOT NULL DEFAULT 0
);

-- The queue of prepared vouchers (from bills, fixed assets, payroll and
-- interface programs): one balanced entry each, Taken 1 once it went into
-- the voucher Fdcode.
CREATE TABLE pz_qsd_lead (
    qdcode      {{KEY}},
    Year        INTEGER      NOT NULL DEFAULT 0,
    MS_zt       INTEGER      NOT NULL DEFAULT 0,
    SrcKind     VARCHAR(1)   NOT NULL DEFAULT '',
    Origindcode BIGINT       NOT NULL DEFAULT 0,
    billstyle   INTEGER      NOT NULL DEFAULT 0,
    Date        VARCHAR(10)  NOT NULL DEFAULT '',
    Period      INTEGER      NOT NULL DEFAULT 0,
    ZY          VARCHAR(250) NOT NULL DEFAULT '',
    ZDR         VARCHAR(25)  NOT NULL DEFAULT '',
    Taken       INTEGER      NOT NULL DEFAULT 0,
    Fdcode      BIGINT       NOT NULL DEFAULT 0,
    deled       INTEGER      NOT NULL DEFAULT 0
);

CREATE INDEX pz_qsd_lead_origin ON pz_qsd_lead (Origindcode, MS_zt);
CREATE INDEX pz_qsd_lead_period ON pz_qsd_lead (Period, MS_zt);
-- The entries a voucher took (read when the voucher is deleted). Entries
-- still waiting (Fdcode 0), which every posting adds, are not in it; its
-- readers state "Fdcode <> 0".
CREATE INDEX pz_qsd_lead_voucher ON pz_qsd_lead (Fdcode) WHERE Fdcode <> 0;

CREATE TABLE pz_qsd (
    qdcode     BIGINT       NOT NULL,
    LineNo     INTEGER      NOT NULL,
    acid       VARCHAR(50)  NOT NULL DEFAULT '',
    dcid       VARCHAR(25)  NOT NULL DEFAULT '',
    zcid       VARCHAR(25)  NOT NULL DEFAULT '',
    proctid    VARCHAR(25)  NOT NULL DEFAULT '',
    McID       VARCHAR(50)  NOT NULL DEFAULT '',
    JF_Ttotal  BIGINT       NOT NULL DEFAULT 0,
    DF_Ttotal  BIGINT       NOT NULL DEFAULT 0,
    JF_Tqty    BIGINT       NOT NULL DEFAULT 0,
    DF_Tqty    BIGINT       NOT NULL DEFAULT 0,
    wJF_Ttotal BIGINT       NOT NULL DEFAULT 0,
    wDF_Ttotal BIGINT       NOT NULL DEFAULT 0,
    W_Sl       BIGINT       NOT NULL DEFAULT 0,
    Notes      VARCHAR(250) NOT NULL DEFAULT '',
    USEDTYPE   INTEGER      NOT NULL DEFAULT 0,
    TYPE       INTEGER      NOT NULL DEFAULT 0,
    PRIMARY KEY (qdcode, LineNo)
) {{NOROWID}};

-- One row per queue entry taken into a voucher, merged or not.
CREATE TABLE Pz_PzHb (
    MS_zt       INTEGER NOT NULL,
    Origindcode BIGINT  NOT NULL,
    billstyle   INTEGER NOT NULL DEFAULT 0,
    dcode       BIGINT  NOT NULL,
    qdcode      BIGINT  NOT NULL DEFAULT 0,
    PRIMARY KEY (MS_zt, Origindcode)
);

CREATE INDEX Pz_PzHb_voucher ON Pz_PzHb (dcode);

-- Cash-flow items: a tree of two characters a level (aCode), inflow '+'
-- or outflow '-'; JF_PRTmm/DF_PRTmm the openings of the months before
-- the opening period and the snapshots of closed periods.
CREATE TABLE pz_ql_lx (
    Id        {{ID}},
    aCode     VARCHAR(20) NOT NULL UNIQUE,
    Pid       INTEGER     NOT NULL DEFAULT 0,
    Name      VARCHAR(60) NOT NULL DEFAULT '',
    Direction VARCHAR(1)  NOT NULL DEFAULT '+',
    child     INTEGER     NOT NULL DEFAULT 0,
    JF_PRT01  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT02  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT03  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT04  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT05  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT06  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT07  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT08  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT09  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT10  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT11  BIGINT      NOT NULL DEFAULT 0,
    JF_PRT12  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT01  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT02  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT03  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT04  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT05  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT06  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT07  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT08  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT09  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT10  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT11  BIGINT      NOT NULL DEFAULT 0,
    DF_PRT12  BIGINT      NOT NULL DEFAULT 0,
    deled     INTEGER     NOT NULL DEFAULT 0
);

-- Cash-flow allocations of voucher lines: per voucher (cwPz_id) and leaf
-- item (dataid) the inflow and outflow.
CREATE TABLE pz_sd_ql (
    msdid   {{ID}},
    cwPz_id BIGINT      NOT NULL,
    dataid  INTEGER     NOT NULL,
    Input   BIGINT      NOT NULL DEFAULT 0,
    Output  BIGINT      NOT NULL DEFAULT 0,
    Date    VARCHAR(10) NOT NULL DEFAULT '',
    Year    INTEGER     NOT NULL DEFAULT 0,
    Period  INTEGER     NOT NULL DEFAULT 0,
    zcid    VARCHAR(25) NOT NULL DEFAULT ''
);

CREATE INDEX pz_sd_ql_voucher ON pz_sd_ql (cwPz_id);
CREATE INDEX pz_sd_ql_period ON pz_sd_ql (Period, dataid);
