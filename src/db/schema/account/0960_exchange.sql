-- Head-office and store exchange.
--
-- T_Jxc_DTS lists the tables a package carries in each direction:
-- CompanySave the head office writes for its stores, DoorIMport a store
-- loads from it (base data, stock quantities, options); DoorSave a store
-- writes its bills for the head office, CompanyImport the head office
-- loads them. FileName is the table's file inside the package. The server
-- takes only the tables it knows for a direction (db/procedures/exchange),
-- whatever the rows say.
CREATE TABLE T_Jxc_DTS (
    FileName      VARCHAR(60) NOT NULL PRIMARY KEY,
    TableName     VARCHAR(60) NOT NULL,
    CompanySave   INTEGER     NOT NULL DEFAULT 0,
    CompanyImport INTEGER     NOT NULL DEFAULT 0,
    DoorSave      INTEGER     NOT NULL DEFAULT 0,
    DoorIMport    INTEGER     NOT NULL DEFAULT 0
);

INSERT INTO T_Jxc_DTS (FileName, TableName, CompanySave, CompanyImport, DoorSave, DoorIMport) VALUES
    ('gtion.txt', 'gtion', 1, 0, 0, 1),
    ('ction.txt', 'ction', 1, 0, 0, 1),
    ('etion.txt', 'etion', 1, 0, 0, 1),
    ('stion.txt', 'stion', 1, 0, 0, 1),
    ('department.txt', 'department', 1, 0, 0, 1),
    ('sckgoods.txt', 'sckgoods', 1, 0, 0, 1),
    ('Xb_syscon.txt', 'Xb_syscon', 1, 0, 0, 1),
    ('sd_leadmen.txt', 'sd_leadmen', 0, 1, 1, 0),
    ('cddraftmen.txt', 'cddraftmen', 0, 1, 1, 0);

-- A store's bills on their way to the head office: the carry-over
-- ("Suc_CopyDataTosd_leadmen") fills them with the bills of a date range
-- (headers as sd_lead, rows as cddraft, keyed by the store's own codes),
-- the head office loads them from the package and "Suc_CopyMenDataToDraft"
-- makes drafts of them under its own codes and empties them.
CREATE TABLE sd_leadmen (
    dcode           BIGINT       NOT NULL PRIMARY KEY,
    Date            VARCHAR(10)  NOT NULL DEFAULT '',
    Number          VARCHAR(60)  NOT NULL DEFAULT '',
    billstyle       INTEGER      NOT NULL DEFAULT 0,
    ZY              VARCHAR(250) NOT NULL DEFAULT '',
    BZ              INTEGER      NOT NULL DEFAULT 0,
    dcid            VARCHAR(25)  NOT NULL DEFAULT '',
    zcid            VARCHAR(25)  NOT NULL DEFAULT '',
    ccid            VARCHAR(25)  NOT NULL DEFAULT '',
    ccid2           VARCHAR(25)  NOT NULL DEFAULT '',
    proctid         VARCHAR(25)  NOT NULL DEFAULT '',
    IF_DJSH         VARCHAR(25)  NOT NULL DEFAULT '',
    Period          INTEGER      NOT NULL DEFAULT 0,
    Draft           INTEGER      NOT NULL DEFAULT 3,
    ZDR             VARCHAR(25)  NOT NULL DEFAULT '',
    Checke          VARCHAR(25)  NOT NULL DEFAULT '',
    accte           VARCHAR(25)  NOT NULL DEFAULT '',
    Red_Z           VARCHAR(1)   NOT NULL DEFAULT 'F',
    RED_ndx         VARCHAR(1)   NOT NULL DEFAULT 'F',
    Attach          INTEGER      NOT NULL DEFAULT 0,
    BL_LX           INTEGER      NOT NULL DEFAULT 0,
    DJSJ_RQ         VARCHAR(10)  NOT NULL DEFAULT '',
    zdy1            VARCHAR(100) NOT NULL DEFAULT '',
    zdy2            VARCHAR(100) NOT NULL DEFAULT '',
    zdy3            VARCHAR(100) NOT NULL DEFAULT '',
    zdy4            VARCHAR(100) NOT NULL DEFAULT '',
    zdy5            VARCHAR(100) NOT NULL DEFAULT '',
    SourceNumber    VARCHAR(60)  NOT NULL DEFAULT '',
    Sourcedcode     BIGINT       NOT NULL DEFAULT 0,
    Sourcebillstyle INTEGER      NOT NULL DEFAULT 0,
    DJJE            BIGINT       NOT NULL DEFAULT 0,
    TS_type         INTEGER      NOT NULL DEFAULT 0,
    XJ_JS           INTEGER      NOT NULL DEFAULT 0,
    zcid2           VARCHAR(25)  NOT NULL DEFAULT '',
    PostSeq         BIGINT       NOT NULL DEFAULT 0,
    GXZT            INTEGER      NOT NULL DEFAULT 0,
    PostedTo        BIGINT       NOT NULL DEFAULT 0,
    Recosted        INTEGER      NOT NULL DEFAULT 0,
    VchState        INTEGER      NOT NULL DEFAULT 0
);

CREATE TABLE cddraftmen (
    dj_jlid       BIGINT       NOT NULL PRIMARY KEY,
    dcode         BIGINT       NOT NULL,
    billstyle     INTEGER      NOT NULL DEFAULT 0,
    date          VARCHAR(10)  NOT NULL DEFAULT '',
    period        INTEGER      NOT NULL DEFAULT 0,
    acid          VARCHAR(50)  NOT NULL DEFAULT '',
    dcid          VARCHAR(25)  NOT NULL DEFAULT '',
    zcid          VARCHAR(25)  NOT NULL DEFAULT '',
    ccid          VARCHAR(25)  NOT NULL DEFAULT '',
    ccid2         VARCHAR(25)  NOT NULL DEFAULT '',
    scid          VARCHAR(50) NOT NULL DEFAULT '',
    proctid       VARCHAR(25)  NOT NULL DEFAULT '',
    zcid2         VARCHAR(25)  NOT NULL DEFAULT '',
    red_Z         VARCHAR(1)   NOT NULL DEFAULT 'F',
    zdy1          VARCHAR(100) NOT NULL DEFAULT '',
    zdy2          VARCHAR(100) NOT NULL DEFAULT '',
    zdy3          VARCHAR(100) NOT NULL DEFAULT '',
    zdy4          VARCHAR(100) NOT NULL DEFAULT '',
    zdy5          VARCHAR(100) NOT NULL DEFAULT '',
    SP_PH         VARCHAR(60)  NOT NULL DEFAULT '',
    SC_RQ         VARCHAR(10)  NOT NULL DEFAULT '',
    goodsno       INTEGER      NOT NULL DEFAULT 0,
    cbsf          INTEGER      NOT NULL DEFAULT 0,
    unit          INTEGER      NOT NULL DEFAULT 1,
    usedtype      INTEGER      NOT NULL DEFAULT 1,
    qty           BIGINT       NOT NULL DEFAULT 0,
    price         BIGINT       NOT NULL DEFAULT 0,
    total         BIGINT       NOT NULL DEFAULT 0,
    agi           BIGINT       NOT NULL DEFAULT 0,
    agiprice      BIGINT       NOT NULL DEFAULT 0,
    agitotal      BIGINT       NOT NULL DEFAULT 0,
    cbprice       BIGINT       NOT NULL DEFAULT 0,
    cbtotal       BIGINT       NOT NULL DEFAULT 0,
    tax           BIGINT       NOT NULL DEFAULT 0,
    HS_price      BIGINT       NOT NULL DEFAULT 0,
    HS_total      BIGINT       NOT NULL DEFAULT 0,
    CJ_total      BIGINT       NOT NULL DEFAULT 0,
    JF_Ttotal     BIGINT       NOT NULL DEFAULT 0,
    DF_Ttotal     BIGINT       NOT NULL DEFAULT 0,
    Notes         VARCHAR(250) NOT NULL DEFAULT '',
    XL_BH         BIGINT       NOT NULL DEFAULT 0,
    Sourcedj_jlid BIGINT       NOT NULL DEFAULT 0,
    KP_total      BIGINT       NOT NULL DEFAULT 0,
    ToQty         BIGINT       NOT NULL DEFAULT 0,
    RED_ndx       VARCHAR(1)   NOT NULL DEFAULT 'F',
    DJ_BZmx       INTEGER      NOT NULL DEFAULT 0,
    FamB          VARCHAR(1)   NOT NULL DEFAULT 'O'
);

CREATE INDEX cddraftmen_bill ON cddraftmen (dcode);

-- The stores registered at the head office ("Suc_MenPos"): one per
-- warehouse ccid, with its name, the trading unit it is linked to and the
-- folder under the server's "Remote" that its packages are unpacked into
-- (a plain name the server makes, never one a client sends).
CREATE TABLE Men_Pos (
    ccid    VARCHAR(25) NOT NULL PRIMARY KEY,
    posname VARCHAR(60) NOT NULL DEFAULT '',
    dcid    VARCHAR(25) NOT NULL DEFAULT '',
    path    VARCHAR(60) NOT NULL DEFAULT ''
);
