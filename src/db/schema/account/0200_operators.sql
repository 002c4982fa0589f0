-- Operators, right groups and function rights.
--
-- etion: the employees (tree id, code, name, department, the left-the-
-- company mark deled that also bars the log-in, and the employee record's
-- number Rec (payroll rows name an employee by it), personal data: dates
-- as text, the credit limit XY_MAX_LMT and the current receivable
-- YH_MAX_LMT that the bill's credit check compares with it as money of
-- scale 4, clk 1 for a clerk, XB the sex as its text "男" or "女"; for the
-- payroll Gc_lx the personnel type, "0" production staff or "1" the
-- others, ICBY 1 while the employee is paid, 0 pay stopped, and Pay the
-- basic pay, money of scale 4). An operator is
-- an employee with a row in B_ZYqx: ISMANAGER 1 marks the accounting
-- manager, who holds every right. PassHash is the salted slow hash of the
-- operator's password ("pbkdf2-sha256$iterations$salt$hash"); NULL means
-- the initial password of a new account set has not been applied yet (the
-- server applies its setting when it first opens the account set).
-- LastActive is the time of the operator's last periodic server call.
-- PassReset 1: someone else gave the operator his password (a new
-- operator, a password cleared); he sets his own at his next log-in.
CREATE TABLE etion (
    dataid     VARCHAR(25) NOT NULL PRIMARY KEY,
    Pid        VARCHAR(25) NOT NULL DEFAULT '',
    Lel        INTEGER     NOT NULL DEFAULT 0,
    child      INTEGER     NOT NULL DEFAULT 0,
    aCode      VARCHAR(25) NOT NULL DEFAULT '',
    wh_mc      VARCHAR(60) NOT NULL DEFAULT '',
    Department VARCHAR(25) NOT NULL DEFAULT '',
    deled      INTEGER     NOT NULL DEFAULT 0,
    Rec        INTEGER      NOT NULL DEFAULT 0,
    mc_py      VARCHAR(30)  NOT NULL DEFAULT '',
    Notes      VARCHAR(256) NOT NULL DEFAULT '',
    DH         VARCHAR(20)  NOT NULL DEFAULT '',
    DZ         VARCHAR(66)  NOT NULL DEFAULT '',
    YG_SR      VARCHAR(10)  NOT NULL DEFAULT '',
    ZR_RQ      VARCHAR(19)  NOT NULL DEFAULT '',
    Account    VARCHAR(66)  NOT NULL DEFAULT '',
    XB         VARCHAR(2)   NOT NULL DEFAULT '',
    XY_MAX_LMT BIGINT       NOT NULL DEFAULT 0,
    YH_MAX_LMT BIGINT       NOT NULL DEFAULT 0,
    clk        INTEGER      NOT NULL DEFAULT 1,
    Gc_lx      VARCHAR(1)   NOT NULL DEFAULT '1',
    ICBY       INTEGER      NOT NULL DEFAULT 1,
    Pay        BIGINT       NOT NULL DEFAULT 0
);

CREATE INDEX etion_parent ON etion (Pid);

CREATE TABLE B_ZYqx (
    zcid       VARCHAR(25)  NOT NULL PRIMARY KEY,
    ISMANAGER  INTEGER      NOT NULL DEFAULT 0,
    PassHash   VARCHAR(200),
    LastActive VARCHAR(19)  NOT NULL DEFAULT '',
    PassReset  INTEGER      NOT NULL DEFAULT 0
);

-- Right groups. xtid 1 marks the built-in accounting group; the group
-- named 系统组 is the other built-in one.
CREATE TABLE "group" (
    ID      {{ID}},
    zu_Name VARCHAR(40)  NOT NULL,
    xtid    INTEGER      NOT NULL DEFAULT 0,
    Memo    VARCHAR(400) NOT NULL DEFAULT ''
);

-- The groups of each operator.
CREATE TABLE xt_yhtozu (
    operid VARCHAR(25) NOT NULL,
    ZU_id  INTEGER     NOT NULL,
    PRIMARY KEY (operid, ZU_id)
);

CREATE INDEX xt_yhtozu_group ON xt_yhtozu (ZU_id);

-- Granted function rights: one row per group (zu_id, zcid blank) or per
-- operator (zcid) and function (limitno). limitpower holds the detail
-- rights, character n "1" when detail right n is granted; a shorter text
-- counts as "0" for the missing positions.
CREATE TABLE B_yhpz (
    ID         {{ID}},
    zcid       VARCHAR(25)  NOT NULL DEFAULT '',
    limitno    INTEGER      NOT NULL,
    limitpower VARCHAR(200) NOT NULL DEFAULT '',
    zu_id      INTEGER      NOT NULL DEFAULT 0
);

CREATE INDEX B_yhpz_group ON B_yhpz (zu_id, limitno);
CREATE INDEX B_yhpz_function ON B_yhpz (limitno);

-- The detail rights each function defines (LIMITNO = its Fuc_no).
CREATE TABLE B_powGX (
    LIMITNO    INTEGER     NOT NULL,
    DetailNo   INTEGER     NOT NULL,
    dis_fsName VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (LIMITNO, DetailNo),
    CHECK (DetailNo BETWEEN 1 AND 200)
);

-- Key accounts of the account set: number, name, key name and the id of
-- the account that plays the part (empty until the chart assigns one).
CREATE TABLE Pz_KMDB (
    dbxm_no   INTEGER     NOT NULL PRIMARY KEY,
    dbxm_mc   VARCHAR(60) NOT NULL DEFAULT '',
    dbxm_mcEn VARCHAR(60) NOT NULL DEFAULT '',
    acid      VARCHAR(50) NOT NULL DEFAULT '',
    IsCheck   INTEGER     NOT NULL DEFAULT 0
);
