-- The financial indicator reports. A report kind (TypeID, the negative
-- number its window is opened with) has a title and an ordered list of
-- lines; a line's formula is written over report items ("D" + number),
-- other lines ("C" + row) and numbers. Title 'True' marks a heading line,
-- Pencent 'True' a value shown as a percentage; Col sorts the lines into
-- the two evaluation passes ('False' first, 'True' second, empty both).
-- LineOrder is the line's place in the report.
CREATE TABLE T_CW_FAReportDly (
    TypeID      INTEGER      NOT NULL PRIMARY KEY,
    FullName    VARCHAR(60)  NOT NULL DEFAULT ''
);

CREATE TABLE T_CW_FAReportDetail (
    Rec         {{ID}},
    TypeID      INTEGER      NOT NULL DEFAULT 0,
    LineOrder   INTEGER      NOT NULL DEFAULT 0,
    Item        VARCHAR(60)  NOT NULL DEFAULT '',
    Formular    VARCHAR(255) NOT NULL DEFAULT '',
    Title       VARCHAR(5)   NOT NULL DEFAULT 'False',
    Pencent     VARCHAR(5)   NOT NULL DEFAULT 'False',
    Col         VARCHAR(5)   NOT NULL DEFAULT 'False'
);

CREATE INDEX T_CW_FAReportDetail_type ON T_CW_FAReportDetail (TypeID, LineOrder);

-- The report items the formulas name: ItemNo the number after "D"; Report
-- and Name what the missing-item message names; Kind how a quarter or the
-- year gathers the months ('本月数' and '上月数' the movements, '期初' and
-- '期末' balances); Accounts the account codes whose values add up to the
-- item, separated by ",", a code after "-" subtracted (a contra account).
-- Every value is on the account's own side, of posted vouchers, the
-- movements without the profit and loss carry-forward.
CREATE TABLE T_CW_FAItem (
    ItemNo      INTEGER      NOT NULL PRIMARY KEY,
    Report      VARCHAR(30)  NOT NULL DEFAULT '',
    Name        VARCHAR(60)  NOT NULL DEFAULT '',
    Kind        VARCHAR(10)  NOT NULL DEFAULT '',
    Accounts    VARCHAR(255) NOT NULL DEFAULT ''
);

INSERT INTO T_CW_FAItem (ItemNo, Report, Name, Kind, Accounts) VALUES
    (1, '资产负债表', '流动资产合计', '期末', '1001,1002,1012,1121,1122,1123,1221,-1231,1321,1402,1404,1405,1406,1408,1411'),
    (2, '资产负债表', '流动负债合计', '期末', '2001,2201,2202,2203,2211,2221,2231,2232,2241'),
    (3, '资产负债表', '存货', '期末', '1321,1402,1404,1405,1406,1408,1411'),
    (4, '资产负债表', '资产总计', '期末', '1001,1002,1012,1121,1122,1123,1221,-1231,1321,1402,1404,1405,1406,1408,1411,1601,-1602,-1603,1604,1701,1801,1901'),
    (5, '资产负债表', '负债合计', '期末', '2001,2201,2202,2203,2211,2221,2231,2232,2241'),
    (6, '资产负债表', '所有者权益合计', '期末', '4001,4002,4101,4103,4104'),
    (7, '资产负债表', '货币资金', '期末', '1001,1002,1012'),
    (8, '资产负债表', '应收账款期初', '期初', '1122'),
    (9, '资产负债表', '应收账款期末', '期末', '1122'),
    (11, '利润表', '营业收入', '本月数', '6001,6051'),
    (12, '利润表', '营业成本', '本月数', '6401,6402'),
    (13, '利润表', '净利润', '本月数', '6001,6051,6111,6301,-6401,-6402,-6403,-6601,-6602,-6603,-6701,-6711,-6801');

INSERT INTO T_CW_FAReportDly (TypeID, FullName) VALUES
    (-6, '变现能力比率'),
    (-7, '资产管理比率'),
    (-8, '资产负债比率'),
    (-9, '盈利能力比率');

INSERT INTO T_CW_FAReportDetail (TypeID, LineOrder, Item, Formular, Title, Pencent, Col) VALUES
    (-6, 1, '流动比率', 'D001/D002', 'False', 'False', 'False'),
    (-6, 2, '速动比率', '(D001#D003)/D002', 'False', 'False', 'False'),
    (-6, 3, '现金比率', 'D007/D002', 'False', 'False', 'False'),
    (-6, 4, '营运资本', 'D001#D002', 'False', 'False', 'False'),
    (-7, 1, '应收账款周转率', 'D011/((D008+D009)/2)', 'False', 'False', 'False'),
    (-7, 2, '总资产周转率', 'D011/D004', 'False', 'False', 'False'),
    (-8, 1, '资产负债率', 'D005/D004', 'False', 'True', 'False'),
    (-8, 2, '产权比率', 'D005/D006', 'False', 'False', 'False'),
    (-8, 3, '权益乘数', 'D004/D006', 'False', 'False', 'False'),
    (-9, 1, '销售毛利率', '(D011#D012)/D011', 'False', 'True', 'False'),
    (-9, 2, '销售净利率', 'D013/D011', 'False', 'True', 'False'),
    (-9, 3, '资产净利率', 'D013/D004', 'False', 'True', 'False');
