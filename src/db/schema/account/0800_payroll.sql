-- Payroll: the salary items, the income-tax brackets and the monthly
-- salary data. Money and rates are BIGINT of scale 4.

-- The salary items: the money columns of the monthly data. Type 'I'
-- income, 'D' deduction; State 'Enabled' or 'UnEnabled'; Tax 1 when the
-- item enters the income-tax base; acid the allocation account (empty:
-- the accrued-wages key account). Ids are given by "Z_New_xmxx" (the
-- largest plus one); 1 is the built-in income-tax item.
CREATE TABLE Z_Gz_xm (
    Id      INTEGER     NOT NULL PRIMARY KEY,
    Name    VARCHAR(66) NOT NULL,
    Type    VARCHAR(1)  NOT NULL DEFAULT 'I',
    State   VARCHAR(10) NOT NULL DEFAULT 'Enabled',
    Tax     INTEGER     NOT NULL DEFAULT 0,
    OrderID INTEGER     NOT NULL DEFAULT 0,
    acid    VARCHAR(50) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX Z_Gz_xm_name ON Z_Gz_xm (Name);

-- The three built-in items of every account set.
INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID, acid) VALUES
    (1, '个人所得税', 'D', 'Enabled', 0, 3, ''),
    (2, '基本工资', 'I', 'Enabled', 1, 1, ''),
    (3, '计件工资', 'I', 'Enabled', 1, 2, '');

-- The income-tax brackets, read in Id order (the top bracket last, open
-- ended): amounts strictly above Min up to Max are taxed at Rate (a
-- fraction) plus Tax, the tax due on the part up to Min.
CREATE TABLE Z_Gr_tax (
    Id   INTEGER NOT NULL PRIMARY KEY,
    Min  BIGINT  NOT NULL DEFAULT 0,
    Max  BIGINT  NOT NULL DEFAULT 0,
    Rate BIGINT  NOT NULL DEFAULT 0,
    Tax  BIGINT  NOT NULL DEFAULT 0
);

-- The seven brackets of the monthly wage tax beside the seeded threshold
-- "TaxIniJe" 3500: 3 % up to 1500, 10 % up to 4500, ... 45 % above 80000
-- (scale 4); Tax is the tax due on the part up to Min.
INSERT INTO Z_Gr_tax (Id, Min, Max, Rate, Tax) VALUES
    (1, 0, 15000000, 300, 0),
    (2, 15000000, 45000000, 1000, 450000),
    (3, 45000000, 90000000, 2000, 3450000),
    (4, 90000000, 350000000, 2500, 12450000),
    (5, 350000000, 550000000, 3000, 77450000),
    (6, 550000000, 800000000, 3500, 137450000),
    (7, 800000000, 999999999990000, 4500, 224950000);

-- The monthly salary data: one row per employee (etion.Rec), salary item
-- and month (Date: the month's first date), and the month's marker rows
-- with ETypeRec = Gz_id = -100 (saved; Total the month's net pay), -400
-- (allocated: the month is locked) and -300 (paid). SalaryID repeats the
-- item id of an employee row (0 on a marker row).
CREATE TABLE Z_gz_dj (
    ETypeRec INTEGER     NOT NULL,
    Gz_id    INTEGER     NOT NULL,
    Date     VARCHAR(10) NOT NULL,
    Total    BIGINT      NOT NULL DEFAULT 0,
    SalaryID INTEGER     NOT NULL DEFAULT 0,
    PRIMARY KEY (Date, ETypeRec, Gz_id)
);

CREATE INDEX Z_gz_dj_item ON Z_gz_dj (Gz_id);

-- The piece-work records: an employee (etion.dataid) finished qty pieces of
-- a work order on a date; total is the amount (unit price x qty). qty and
-- total are BIGINT of scale 8, so a product of a four-decimal price and a
-- two-decimal quantity is kept exactly.
CREATE TABLE Z_Gz_pce (
    id      {{ID}},
    zcid    VARCHAR(25) NOT NULL,
    Date    VARCHAR(10) NOT NULL,
    workoid INTEGER     NOT NULL DEFAULT 0,
    qty     BIGINT      NOT NULL DEFAULT 0,
    total   BIGINT      NOT NULL DEFAULT 0
);

CREATE INDEX Z_Gz_pce_month ON Z_Gz_pce (Date, zcid);

-- The pay allocation by employee ("PayAllotSetup" 1): the debit account of
-- each employee (zcId = etion.dataid) with the auxiliary items and the
-- quantities its line of the accrual voucher carries (scale 8, as in
-- Z_BMGZ_JZ; Total money).
CREATE TABLE Z_Gz_JZ (
    zcId      VARCHAR(25)  NOT NULL PRIMARY KEY,
    AcId      VARCHAR(50)  NOT NULL DEFAULT '',
    AtionName VARCHAR(255) NOT NULL DEFAULT '',
    dcID      VARCHAR(50)  NOT NULL DEFAULT '',
    EType     VARCHAR(50)  NOT NULL DEFAULT '',
    ProctID   VARCHAR(50)  NOT NULL DEFAULT '',
    McID      VARCHAR(50)  NOT NULL DEFAULT '',
    JF_TQty   BIGINT       NOT NULL DEFAULT 0,
    DF_TQty   BIGINT       NOT NULL DEFAULT 0,
    Total     BIGINT       NOT NULL DEFAULT 0
);

-- The piece-work catalogues: work kinds (工种) and their work orders (工序)
-- with the unit price of a piece (scale 8). A kind's code and name are
-- unique, an order's code is unique and its name unique within its kind;
-- dis_fs 1 hides the order as a column of the piece-work pay query.
CREATE TABLE Z_WKinds (
    id     {{ID}},
    dataid VARCHAR(50)  NOT NULL,
    name   VARCHAR(100) NOT NULL,
    memo   VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX Z_WKinds_code ON Z_WKinds (dataid);
CREATE UNIQUE INDEX Z_WKinds_name ON Z_WKinds (name);

CREATE TABLE Z_Worder (
    id     {{ID}},
    dataid VARCHAR(50) NOT NULL,
    name   VARCHAR(50) NOT NULL,
    pid    BIGINT      NOT NULL,
    cost   BIGINT      NOT NULL DEFAULT 0,
    dis_fs INTEGER     NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX Z_Worder_code ON Z_Worder (dataid);
CREATE UNIQUE INDEX Z_Worder_name ON Z_Worder (pid, name);
