-- Base data: goods, partners, warehouses, departments, brands, regions,
-- settlement methods, projects, inventory costing methods and units of
-- measure (employees are etion, 0200_operators.sql).
--
-- Every kind is a tree: dataid grows by 5 characters a level below the
-- root "00000", Pid is the parent's dataid, Lel the level (0 the root),
-- child the number of records directly below (a record with children is a
-- class), deled 1 a stopped (or deleted) record, Rec the record's number
-- (pickers hand it on with the id). Money is BIGINT of scale 4,
-- prices, quantities and rates BIGINT of scale 8.

-- Goods. ysPrice1..3 are the first three wholesale prices, ysPrice5 and
-- ysPrice6 the fourth and fifth, ysPrice4 the reference retail price.
-- hz_pz: 0 no tracking, 1 batches, 2 serial numbers; xlh_pz 1 lets a
-- serial-managed product take serial numbers that are not in stock.
CREATE TABLE gtion (
    dataid      VARCHAR(50)  NOT NULL PRIMARY KEY,
    Pid         VARCHAR(50)  NOT NULL DEFAULT '',
    Lel         INTEGER      NOT NULL DEFAULT 0,
    child       INTEGER      NOT NULL DEFAULT 0,
    deled       INTEGER      NOT NULL DEFAULT 0,
    Rec         INTEGER      NOT NULL DEFAULT 0,
    ACode       VARCHAR(50)  NOT NULL DEFAULT '',
    wh_mc       VARCHAR(66)  NOT NULL DEFAULT '',
    Name        VARCHAR(30)  NOT NULL DEFAULT '',
    mc_py       VARCHAR(30)  NOT NULL DEFAULT '',
    Type        VARCHAR(20)  NOT NULL DEFAULT '',
    GG          VARCHAR(20)  NOT NULL DEFAULT '',
    Area        VARCHAR(30)  NOT NULL DEFAULT '',
    unit_mc1    VARCHAR(8)   NOT NULL DEFAULT '',
    unit_mc2    VARCHAR(8)   NOT NULL DEFAULT '',
    Unit_pec1   BIGINT       NOT NULL DEFAULT 100000000,
    Unit_pec2   INTEGER      NOT NULL DEFAULT 0,
    BarCode     VARCHAR(50)  NOT NULL DEFAULT '',
    Branddataid VARCHAR(25)  NOT NULL DEFAULT '',
    GoodsProp   VARCHAR(50)  NOT NULL DEFAULT '',
    dcid        VARCHAR(25)  NOT NULL DEFAULT '',
    AQ_DAY      INTEGER      NOT NULL DEFAULT 0,
    ysPrice1    BIGINT       NOT NULL DEFAULT 0,
    ysPrice2    BIGINT       NOT NULL DEFAULT 0,
    ysPrice3    BIGINT       NOT NULL DEFAULT 0,
    ysPrice4    BIGINT       NOT NULL DEFAULT 0,
    ysPrice5    BIGINT       NOT NULL DEFAULT 0,
    ysPrice6    BIGINT       NOT NULL DEFAULT 0,
    Price7      BIGINT       NOT NULL DEFAULT 0,
    Price8      BIGINT       NOT NULL DEFAULT 0,
    Price9      BIGINT       NOT NULL DEFAULT 0,
    zjPrice     BIGINT       NOT NULL DEFAULT 0,
    agizj_price BIGINT       NOT NULL DEFAULT 0,
    JG_90       BIGINT       NOT NULL DEFAULT 0,
    ZX_XS_JG    BIGINT       NOT NULL DEFAULT 0,
    LifeMonth   INTEGER      NOT NULL DEFAULT 0,
    LifeDay     INTEGER      NOT NULL DEFAULT 0,
    cbsf        INTEGER      NOT NULL DEFAULT 0,
    use_lbbh    INTEGER      NOT NULL DEFAULT 0,
    hz_pz       INTEGER      NOT NULL DEFAULT 0,
    xlh_pz      INTEGER      NOT NULL DEFAULT 0,
    LB2         INTEGER      NOT NULL DEFAULT 0,
    Notes       VARCHAR(256) NOT NULL DEFAULT ''
);

CREATE INDEX gtion_parent ON gtion (Pid);

-- Trading partners: customers (if_KH 1) and suppliers (if_KH 0) in one
-- tree. Area holds the telephone, YH_ZH the bank account. SKTotal00 and
-- FkTotal00 are the opening receivable and payable, SKTOTAL the current
-- receivable, SK_LMT the customer's and FK_LMT the supplier's credit limit
-- (money); ysPrice the preset-price choice (list position), RDate the
-- customer's collection term in days, areacid the region.
CREATE TABLE ction (
    dataid    VARCHAR(25)   NOT NULL PRIMARY KEY,
    Pid       VARCHAR(25)   NOT NULL DEFAULT '',
    Lel       INTEGER       NOT NULL DEFAULT 0,
    child     INTEGER       NOT NULL DEFAULT 0,
    deled     INTEGER       NOT NULL DEFAULT 0,
    Rec       INTEGER       NOT NULL DEFAULT 0,
    ACode     VARCHAR(50)   NOT NULL DEFAULT '',
    wh_mc     VARCHAR(66)   NOT NULL DEFAULT '',
    Name      VARCHAR(30)   NOT NULL DEFAULT '',
    mc_py     VARCHAR(30)   NOT NULL DEFAULT '',
    if_KH     INTEGER       NOT NULL DEFAULT 0,
    Area      VARCHAR(50)   NOT NULL DEFAULT '',
    DH_DZ     VARCHAR(66)   NOT NULL DEFAULT '',
    YZBM      VARCHAR(50)   NOT NULL DEFAULT '',
    Person    VARCHAR(50)   NOT NULL DEFAULT '',
    NSH       VARCHAR(50)   NOT NULL DEFAULT '',
    YH_ZH     VARCHAR(50)   NOT NULL DEFAULT '',
    CZ        VARCHAR(50)   NOT NULL DEFAULT '',
    areacid   VARCHAR(25)   NOT NULL DEFAULT '',
    ysPrice   INTEGER       NOT NULL DEFAULT 0,
    SKTotal00 BIGINT        NOT NULL DEFAULT 0,
    FkTotal00 BIGINT        NOT NULL DEFAULT 0,
    SKTOTAL   BIGINT        NOT NULL DEFAULT 0,
    FC_SPJ    BIGINT        NOT NULL DEFAULT 0,
    SK_LMT    BIGINT        NOT NULL DEFAULT 0,
    FK_LMT    BIGINT        NOT NULL DEFAULT 0,
    RDate     INTEGER       NOT NULL DEFAULT 0,
    Notes     VARCHAR(1000) NOT NULL DEFAULT ''
);

CREATE INDEX ction_parent ON ction (Pid);

-- Warehouses.
CREATE TABLE stion (
    dataid VARCHAR(25)  NOT NULL PRIMARY KEY,
    Pid    VARCHAR(25)  NOT NULL DEFAULT '',
    Lel    INTEGER      NOT NULL DEFAULT 0,
    child  INTEGER      NOT NULL DEFAULT 0,
    deled  INTEGER      NOT NULL DEFAULT 0,
    Rec    INTEGER      NOT NULL DEFAULT 0,
    ACode  VARCHAR(50)  NOT NULL DEFAULT '',
    wh_mc  VARCHAR(66)  NOT NULL DEFAULT '',
    Name   VARCHAR(30)  NOT NULL DEFAULT '',
    mc_py  VARCHAR(30)  NOT NULL DEFAULT '',
    Notes  VARCHAR(256) NOT NULL DEFAULT ''
);

CREATE INDEX stion_parent ON stion (Pid);

-- Departments. CostType is the department's attribute that the department
-- picker filters by.
CREATE TABLE department (
    dataid   VARCHAR(25) NOT NULL PRIMARY KEY,
    Pid      VARCHAR(25) NOT NULL DEFAULT '',
    Lel      INTEGER     NOT NULL DEFAULT 0,
    child    INTEGER     NOT NULL DEFAULT 0,
    deled    INTEGER     NOT NULL DEFAULT 0,
    Rec      INTEGER     NOT NULL DEFAULT 0,
    ACode    VARCHAR(50) NOT NULL DEFAULT '',
    wh_mc    VARCHAR(66) NOT NULL DEFAULT '',
    mc_py    VARCHAR(30) NOT NULL DEFAULT '',
    Notes    VARCHAR(50) NOT NULL DEFAULT '',
    CostType INTEGER     NOT NULL DEFAULT 0
);

CREATE INDEX department_parent ON department (Pid);

-- Brands.
CREATE TABLE Q_PP (
    dataid VARCHAR(25)  NOT NULL PRIMARY KEY,
    Pid    VARCHAR(25)  NOT NULL DEFAULT '',
    Lel    INTEGER      NOT NULL DEFAULT 0,
    child  INTEGER      NOT NULL DEFAULT 0,
    deled  INTEGER      NOT NULL DEFAULT 0,
    Rec    INTEGER      NOT NULL DEFAULT 0,
    ACode  VARCHAR(50)  NOT NULL DEFAULT '',
    wh_mc  VARCHAR(66)  NOT NULL DEFAULT '',
    mc_py  VARCHAR(30)  NOT NULL DEFAULT '',
    Notes  VARCHAR(256) NOT NULL DEFAULT ''
);

CREATE INDEX Q_PP_parent ON Q_PP (Pid);

-- Regions (partners name theirs in ction.areacid).
CREATE TABLE DQ_LX (
    dataid VARCHAR(25)  NOT NULL PRIMARY KEY,
    Pid    VARCHAR(25)  NOT NULL DEFAULT '',
    Lel    INTEGER      NOT NULL DEFAULT 0,
    child  INTEGER      NOT NULL DEFAULT 0,
    deled  INTEGER      NOT NULL DEFAULT 0,
    Rec    INTEGER      NOT NULL DEFAULT 0,
    ACode  VARCHAR(50)  NOT NULL DEFAULT '',
    wh_mc  VARCHAR(66)  NOT NULL DEFAULT '',
    mc_py  VARCHAR(30)  NOT NULL DEFAULT '',
    Notes  VARCHAR(256) NOT NULL DEFAULT ''
);

CREATE INDEX DQ_LX_parent ON DQ_LX (Pid);

-- The kind of records the stock-kind picker lists (FKC_lx, picker kind 12,
-- condition kind btZType), a tree like the other kinds.
CREATE TABLE FKC_lx (
    dataid VARCHAR(25)  NOT NULL PRIMARY KEY,
    Pid    VARCHAR(25)  NOT NULL DEFAULT '',
    Lel    INTEGER      NOT NULL DEFAULT 0,
    child  INTEGER      NOT NULL DEFAULT 0,
    deled  INTEGER      NOT NULL DEFAULT 0,
    Rec    INTEGER      NOT NULL DEFAULT 0,
    ACode  VARCHAR(50)  NOT NULL DEFAULT '',
    wh_mc  VARCHAR(66)  NOT NULL DEFAULT '',
    mc_py  VARCHAR(30)  NOT NULL DEFAULT '',
    Notes  VARCHAR(256) NOT NULL DEFAULT ''
);

CREATE INDEX FKC_lx_parent ON FKC_lx (Pid);

-- Settlement methods.
CREATE TABLE jtion (
    dataid VARCHAR(25) NOT NULL PRIMARY KEY,
    Pid    VARCHAR(25) NOT NULL DEFAULT '',
    Lel    INTEGER     NOT NULL DEFAULT 0,
    child  INTEGER     NOT NULL DEFAULT 0,
    deled  INTEGER     NOT NULL DEFAULT 0,
    Rec    INTEGER     NOT NULL DEFAULT 0,
    ACode  VARCHAR(50) NOT NULL DEFAULT '',
    wh_mc  VARCHAR(66) NOT NULL DEFAULT '',
    mc_py  VARCHAR(30) NOT NULL DEFAULT '',
    REMARK VARCHAR(66) NOT NULL DEFAULT ''
);

CREATE INDEX jtion_parent ON jtion (Pid);

-- Projects. FZR is the responsible employee (etion), ZBLX the indicator
-- type (list position), trans_bh the order of the project classes.
CREATE TABLE Mtion (
    dataid   VARCHAR(50)  NOT NULL PRIMARY KEY,
    Pid      VARCHAR(50)  NOT NULL DEFAULT '',
    Lel      INTEGER      NOT NULL DEFAULT 0,
    child    INTEGER      NOT NULL DEFAULT 0,
    deled    INTEGER      NOT NULL DEFAULT 0,
    Rec      INTEGER      NOT NULL DEFAULT 0,
    ACode    VARCHAR(50)  NOT NULL DEFAULT '',
    wh_mc    VARCHAR(66)  NOT NULL DEFAULT '',
    mc_py    VARCHAR(30)  NOT NULL DEFAULT '',
    Remark   VARCHAR(256) NOT NULL DEFAULT '',
    FZR      VARCHAR(25)  NOT NULL DEFAULT '',
    ZBLX     INTEGER      NOT NULL DEFAULT 0,
    trans_bh INTEGER      NOT NULL DEFAULT 0
);

CREATE INDEX Mtion_parent ON Mtion (Pid);

-- Inventory costing methods: the accounts a posted bill's voucher uses for
-- the goods of the method (Pacid stock, Iacid income, Oacid cost of sales,
-- Cacid cost difference, Wacid outsourced processing). "00001" is the
-- built-in method every product falls back to.
CREATE TABLE xb_sp_pro (
    dataid VARCHAR(50) NOT NULL PRIMARY KEY,
    Pid    VARCHAR(50) NOT NULL DEFAULT '',
    Lel    INTEGER     NOT NULL DEFAULT 0,
    child  INTEGER     NOT NULL DEFAULT 0,
    deled  INTEGER     NOT NULL DEFAULT 0,
    Rec    INTEGER     NOT NULL DEFAULT 0,
    ACode  VARCHAR(50) NOT NULL DEFAULT '',
    wh_mc  VARCHAR(66) NOT NULL DEFAULT '',
    mc_py  VARCHAR(30) NOT NULL DEFAULT '',
    Notes  VARCHAR(66) NOT NULL DEFAULT '',
    Pacid  VARCHAR(50) NOT NULL DEFAULT '',
    Iacid  VARCHAR(50) NOT NULL DEFAULT '',
    Oacid  VARCHAR(50) NOT NULL DEFAULT '',
    Cacid  VARCHAR(50) NOT NULL DEFAULT '',
    Wacid  VARCHAR(50) NOT NULL DEFAULT ''
);

CREATE INDEX xb_sp_pro_stock_account ON xb_sp_pro (Pacid);

-- Units of measure: ID the number bills and look-ups name a unit by, BM
-- its code, MC its name, HSL its conversion rate (scale 8), JBDW 1 for a
-- base unit.
CREATE TABLE SC_T_JLDW (
    ID     {{ID}},
    dataid VARCHAR(25) NOT NULL UNIQUE,
    Pid    VARCHAR(25) NOT NULL DEFAULT '',
    Lel    INTEGER     NOT NULL DEFAULT 0,
    child  INTEGER     NOT NULL DEFAULT 0,
    deled  INTEGER     NOT NULL DEFAULT 0,
    Rec    INTEGER     NOT NULL DEFAULT 0,
    BM     VARCHAR(26) NOT NULL DEFAULT '',
    MC     VARCHAR(30) NOT NULL DEFAULT '',
    HSL    BIGINT      NOT NULL DEFAULT 100000000,
    JBDW   INTEGER     NOT NULL DEFAULT 0
);

CREATE INDEX SC_T_JLDW_parent ON SC_T_JLDW (Pid);

-- Look-ups by code and name: the duplicate rules of the record procedures
-- and the pickers' find text; Rec for the next record number.
CREATE INDEX gtion_code ON gtion (ACode);
CREATE INDEX gtion_name ON gtion (wh_mc);
CREATE INDEX gtion_rec ON gtion (Rec);
CREATE INDEX ction_code ON ction (ACode);
CREATE INDEX ction_name ON ction (wh_mc);
CREATE INDEX ction_rec ON ction (Rec);

-- The base-data rules: per kind (SUBNAME 0..9, PubLib its letter: A
-- accounts, B partners, E employees, K warehouses, D departments, Z
-- regions, P goods, J settlement methods, M projects, Q brands) whether
-- codes or full names may repeat: MODE 0 neither, 1 the code may, 2 the
-- full name may.
CREATE TABLE Xb_Baspz (
    SUBNAME INTEGER     NOT NULL PRIMARY KEY,
    PubLib  VARCHAR(1)  NOT NULL,
    MODE    INTEGER     NOT NULL DEFAULT 0
);

-- Warehouse groups of the stock distribution reports: per group set
-- (cMode 'G', 'A', ...) named groups of at most 20 warehouses.
CREATE TABLE Xb_ckzu (
    zu_ID   {{ID}},
    cMode   VARCHAR(1)  NOT NULL,
    zu_name VARCHAR(40) NOT NULL,
    Oper_ID VARCHAR(25) NOT NULL DEFAULT ''
);

CREATE TABLE Xb_ckzumx (
    zu_ID  BIGINT      NOT NULL,
    dataid VARCHAR(25) NOT NULL,
    PRIMARY KEY (zu_ID, dataid)
);

-- A partner's own code of a product (the product code sets).
CREATE TABLE Xb_spcode (
    dcid     VARCHAR(25) NOT NULL,
    scid     VARCHAR(50) NOT NULL,
    UserCode VARCHAR(50) NOT NULL DEFAULT '',
    PRIMARY KEY (dcid, scid)
);

-- Business purposes of a bill type (picker kind 17): a description and
-- the account of the bill's difference; bills name theirs in
-- sd_lead.IF_DJSH (the rec as text).
CREATE TABLE Xb_OType (
    rec       {{ID}},
    billstyle INTEGER     NOT NULL,
    wh_mc     VARCHAR(60) NOT NULL,
    acid      VARCHAR(50) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX Xb_OType_name ON Xb_OType (billstyle, wh_mc);
