-- Fixed assets: the base lists, the asset cards with their sub-equipment,
-- the monthly depreciation rows, the workloads, the decreases and the
-- change and impairment records. Money and rates (percent) are BIGINT of
-- scale 4, workloads of scale 8; months are whole numbers.

-- The three small lists of the asset cards: categories (mode 1), add and
-- decrease modes (mode 2; ntype 0 addition, 1 decrease; acid the account an
-- addition comes from) and usage states (mode 3; ntype 0 depreciated, 1 not).
CREATE TABLE D_Base (
    trans_BH {{ID}},
    mode     INTEGER     NOT NULL,
    wh_mc    VARCHAR(50) NOT NULL,
    ntype    INTEGER     NOT NULL DEFAULT 0,
    acid     VARCHAR(50) NOT NULL DEFAULT '',
    Notes    VARCHAR(50) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX D_Base_name ON D_Base (mode, wh_mc);

-- The asset cards. Acc_code is the asset voucher of the addition (0 none:
-- an opening card); Period the period of the entry date (0 opening);
-- doGDBM 1 when the asset is depreciated; LES_GD the impairment provision;
-- A_mon the months (workload units) depreciated; Deled 1 deleted, 2 gone
-- by a decrease.
CREATE TABLE D_Gdmx (
    dcode        {{ID}},
    BaseF_code   BIGINT       NOT NULL DEFAULT 0,
    IsBaseInfo   INTEGER      NOT NULL DEFAULT 0,
    Acode        VARCHAR(25)  NOT NULL,
    wh_mc        VARCHAR(50)  NOT NULL DEFAULT '',
    Fixdataid    BIGINT       NOT NULL DEFAULT 0,
    GG           VARCHAR(50)  NOT NULL DEFAULT '',
    DepartmentID BIGINT       NOT NULL DEFAULT 0,
    A_minus      BIGINT       NOT NULL DEFAULT 0,
    StateID      BIGINT       NOT NULL DEFAULT 0,
    O_total      BIGINT       NOT NULL DEFAULT 0,
    LS_dep       BIGINT       NOT NULL DEFAULT 0,
    WL_val       BIGINT       NOT NULL DEFAULT 0,
    PV_rate      BIGINT       NOT NULL DEFAULT 0,
    Pvalue       BIGINT       NOT NULL DEFAULT 0,
    LES_GD       BIGINT       NOT NULL DEFAULT 0,
    Gunite       VARCHAR(20)  NOT NULL DEFAULT '',
    Date         VARCHAR(10)  NOT NULL DEFAULT '',
    Year         INTEGER      NOT NULL DEFAULT 0,
    Period       INTEGER      NOT NULL DEFAULT 0,
    Acc_code     BIGINT       NOT NULL DEFAULT 0,
    doGDBM       INTEGER      NOT NULL DEFAULT 1,
    Degtion      VARCHAR(20)  NOT NULL DEFAULT '',
    P_mon        INTEGER      NOT NULL DEFAULT 0,
    A_mon        INTEGER      NOT NULL DEFAULT 0,
    Month_Rate   BIGINT       NOT NULL DEFAULT 0,
    Monthdep     BIGINT       NOT NULL DEFAULT 0,
    Depacid      VARCHAR(50)  NOT NULL DEFAULT '',
    dcid         VARCHAR(25)  NOT NULL DEFAULT '',
    ProctID      VARCHAR(25)  NOT NULL DEFAULT '',
    zcid         VARCHAR(25)  NOT NULL DEFAULT '',
    mcid         VARCHAR(50)  NOT NULL DEFAULT '',
    JF_TQty      BIGINT       NOT NULL DEFAULT 0,
    DF_TQty      BIGINT       NOT NULL DEFAULT 0,
    Total        BIGINT       NOT NULL DEFAULT 0,
    HW           VARCHAR(100) NOT NULL DEFAULT '',
    isStart      INTEGER      NOT NULL DEFAULT 1,
    Deled        INTEGER      NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX D_Gdmx_code ON D_Gdmx (Acode) WHERE Deled <> 1;

-- Sub-equipment of an asset, in its order.
CREATE TABLE D_fssj (
    dcode    BIGINT       NOT NULL,
    LineNo   INTEGER      NOT NULL,
    wh_mc    VARCHAR(50)  NOT NULL DEFAULT '',
    GG       VARCHAR(50)  NOT NULL DEFAULT '',
    Unite    VARCHAR(20)  NOT NULL DEFAULT '',
    Qty      BIGINT       NOT NULL DEFAULT 0,
    Total    BIGINT       NOT NULL DEFAULT 0,
    Userdate VARCHAR(10)  NOT NULL DEFAULT '',
    Notes    VARCHAR(100) NOT NULL DEFAULT '',
    PRIMARY KEY (dcode, LineNo)
);

-- The depreciation of an asset in a period: the amount (MDep), the months
-- or workload units (DepA_mon) and the asset voucher of the run (Acc_code).
-- draft 2: written by a run whose voucher was made.
CREATE TABLE D_detail (
    jlid     {{ID}},
    F_Code   BIGINT      NOT NULL,
    Year     INTEGER     NOT NULL,
    Period   INTEGER     NOT NULL,
    MDep     BIGINT      NOT NULL DEFAULT 0,
    DepA_mon INTEGER     NOT NULL DEFAULT 0,
    nOrder   INTEGER     NOT NULL DEFAULT 0,
    draft    INTEGER     NOT NULL DEFAULT 2,
    Acc_code BIGINT      NOT NULL DEFAULT 0,
    ZDR      VARCHAR(25) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX D_detail_asset ON D_detail (Year, Period, F_Code);

-- The workload of an asset in a period (workload method).
CREATE TABLE D_GZL (
    F_Code BIGINT  NOT NULL,
    Year   INTEGER NOT NULL,
    Period INTEGER NOT NULL,
    Qty    BIGINT  NOT NULL DEFAULT 0,
    PRIMARY KEY (F_Code, Year, Period)
);

-- Decreases: the asset, the date, the decrease mode, the reason and the
-- asset voucher.
CREATE TABLE D_Delte (
    dcode    {{ID}},
    F_code   BIGINT       NOT NULL,
    Date     VARCHAR(10)  NOT NULL DEFAULT '',
    Year     INTEGER      NOT NULL DEFAULT 0,
    Period   INTEGER      NOT NULL DEFAULT 0,
    A_minus  BIGINT       NOT NULL DEFAULT 0,
    Notes    VARCHAR(100) NOT NULL DEFAULT '',
    Acc_code BIGINT       NOT NULL DEFAULT 0,
    ZDR      VARCHAR(25)  NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX D_Delte_asset ON D_Delte (F_code);

-- Changes (CHG_lx 'C') and impairments ('D') of an asset in a period: the
-- card's values after the change and (Old_*) before it, which deleting the
-- change puts back, whether the period's depreciation was made before it
-- (DepDone), and the asset voucher of the change.
CREATE TABLE D_BG (
    dcode            {{ID}},
    F_code           BIGINT       NOT NULL,
    CHG_lx           VARCHAR(1)   NOT NULL,
    year             INTEGER      NOT NULL,
    period           INTEGER      NOT NULL,
    Date             VARCHAR(10)  NOT NULL DEFAULT '',
    DepartmentID     BIGINT       NOT NULL DEFAULT 0,
    StateID          BIGINT       NOT NULL DEFAULT 0,
    O_total          BIGINT       NOT NULL DEFAULT 0,
    LES_GD           BIGINT       NOT NULL DEFAULT 0,
    WL_val           BIGINT       NOT NULL DEFAULT 0,
    PV_rate          BIGINT       NOT NULL DEFAULT 0,
    Pvalue           BIGINT       NOT NULL DEFAULT 0,
    Degtion          VARCHAR(20)  NOT NULL DEFAULT '',
    P_mon            INTEGER      NOT NULL DEFAULT 0,
    Depacid          VARCHAR(50)  NOT NULL DEFAULT '',
    doGDBM           INTEGER      NOT NULL DEFAULT 1,
    Month_Rate       BIGINT       NOT NULL DEFAULT 0,
    Monthdep         BIGINT       NOT NULL DEFAULT 0,
    dcid             VARCHAR(25)  NOT NULL DEFAULT '',
    zcid             VARCHAR(25)  NOT NULL DEFAULT '',
    ProctID          VARCHAR(25)  NOT NULL DEFAULT '',
    mcid             VARCHAR(50)  NOT NULL DEFAULT '',
    JF_TQty          BIGINT       NOT NULL DEFAULT 0,
    DF_TQty          BIGINT       NOT NULL DEFAULT 0,
    Total            BIGINT       NOT NULL DEFAULT 0,
    Old_DepartmentID BIGINT       NOT NULL DEFAULT 0,
    Old_StateID      BIGINT       NOT NULL DEFAULT 0,
    Old_O_total      BIGINT       NOT NULL DEFAULT 0,
    Old_LES_GD       BIGINT       NOT NULL DEFAULT 0,
    Old_WL_val       BIGINT       NOT NULL DEFAULT 0,
    Old_PV_rate      BIGINT       NOT NULL DEFAULT 0,
    Old_Pvalue       BIGINT       NOT NULL DEFAULT 0,
    Old_Degtion      VARCHAR(20)  NOT NULL DEFAULT '',
    Old_P_mon        INTEGER      NOT NULL DEFAULT 0,
    Old_Depacid      VARCHAR(50)  NOT NULL DEFAULT '',
    Old_doGDBM       INTEGER      NOT NULL DEFAULT 1,
    Old_Month_Rate   BIGINT       NOT NULL DEFAULT 0,
    Old_Monthdep     BIGINT       NOT NULL DEFAULT 0,
    Old_dcid         VARCHAR(25)  NOT NULL DEFAULT '',
    Old_zcid         VARCHAR(25)  NOT NULL DEFAULT '',
    Old_ProctID      VARCHAR(25)  NOT NULL DEFAULT '',
    Old_mcid         VARCHAR(50)  NOT NULL DEFAULT '',
    Old_JF_TQty      BIGINT       NOT NULL DEFAULT 0,
    Old_DF_TQty      BIGINT       NOT NULL DEFAULT 0,
    Old_Total        BIGINT       NOT NULL DEFAULT 0,
    DepDone          INTEGER      NOT NULL DEFAULT 0,
    Acc_code         BIGINT       NOT NULL DEFAULT 0,
    Notes            VARCHAR(100) NOT NULL DEFAULT '',
    ZDR              VARCHAR(25)  NOT NULL DEFAULT ''
);

CREATE INDEX D_BG_asset ON D_BG (F_code, year, period);

-- The key accounts the asset vouchers post to besides the initial value
-- (13) and the impairment provision (33).
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (34, '累计折旧', 'FixDepreciation');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (35, '固定资产清理', 'FixDisposal');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (36, '资产减值损失', 'FixDevalueLoss');
