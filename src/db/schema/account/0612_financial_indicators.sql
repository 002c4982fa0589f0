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
-- movements without the profit and loss carry-forward. Source 'X': the
-- codes are cash-flow items, the value their inflow less their outflow of
-- the month ('本月数') or of the month before ('上月数').
CREATE TABLE T_CW_FAItem (
    ItemNo      INTEGER      NOT NULL PRIMARY KEY,
    Report      VARCHAR(30)  NOT NULL DEFAULT '',
    Name        VARCHAR(60)  NOT NULL DEFAULT '',
    Kind        VARCHAR(10)  NOT NULL DEFAULT '',
    Accounts    VARCHAR(255) NOT NULL DEFAULT '',
    Source      VARCHAR(1)   NOT NULL DEFAULT 'A'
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
    (13, '利润表', '净利润', '本月数', '6001,6051,6111,6301,-6401,-6402,-6403,-6601,-6602,-6603,-6701,-6711,-6801'),
    (14, '利润表', '上月营业收入', '上月数', '6001,6051');

-- The cash-flow items of the statement's template (docs/report-program.md).
INSERT INTO T_CW_FAItem (ItemNo, Report, Name, Kind, Accounts, Source) VALUES
    (21, '现金流量表', '经营活动现金流入', '本月数', '0101,0102,0103', 'X'),
    (22, '现金流量表', '经营活动现金流出', '本月数', '-0104,-0105,-0106,-0107', 'X'),
    (23, '现金流量表', '经营活动现金净流量', '本月数', '0101,0102,0103,0104,0105,0106,0107', 'X'),
    (24, '现金流量表', '投资活动现金净流量', '本月数', '0201,0202,0203,0204,0205', 'X'),
    (25, '现金流量表', '筹资活动现金净流量', '本月数', '0301,0302,0303,0304', 'X');

INSERT INTO T_CW_FAReportDly (TypeID, FullName) VALUES
    (-1, '利润表指标分析'),
    (-2, '资产负债表指标分析'),
    (-3, '现金流量表指标分析'),
    (-4, '经营风险预警指标分析'),
    (-5, '资金风险预警指标分析'),
    (-6, '变现能力比率'),
    (-7, '资产管理比率'),
    (-8, '资产负债比率'),
    (-9, '盈利能力比率'),
    (-10, '现金流量比率');

INSERT INTO T_CW_FAReportDetail (TypeID, LineOrder, Item, Formular, Title, Pencent, Col) VALUES
    (-1, 1, '收入与利润', '', 'True', 'False', ''),
    (-1, 2, '营业收入', 'D011', 'False', 'False', 'False'),
    (-1, 3, '营业成本', 'D012', 'False', 'False', 'False'),
    (-1, 4, '毛利', 'C002#C003', 'False', 'False', 'True'),
    (-1, 5, '净利润', 'D013', 'False', 'False', 'False'),
    (-1, 6, '销售净利率', 'D013/D011', 'False', 'True', 'False'),
    (-2, 1, '资产与负债', '', 'True', 'False', ''),
    (-2, 2, '流动资产合计', 'D001', 'False', 'False', 'False'),
    (-2, 3, '资产总计', 'D004', 'False', 'False', 'False'),
    (-2, 4, '流动负债合计', 'D002', 'False', 'False', 'False'),
    (-2, 5, '负债合计', 'D005', 'False', 'False', 'False'),
    (-2, 6, '所有者权益合计', 'D006', 'False', 'False', 'False'),
    (-3, 1, '现金流量', '', 'True', 'False', ''),
    (-3, 2, '经营活动现金流入', 'D021', 'False', 'False', 'False'),
    (-3, 3, '经营活动现金流出', 'D022', 'False', 'False', 'False'),
    (-3, 4, '经营活动现金净流量', 'D023', 'False', 'False', 'False'),
    (-3, 5, '投资活动现金净流量', 'D024', 'False', 'False', 'False'),
    (-3, 6, '筹资活动现金净流量', 'D025', 'False', 'False', 'False'),
    (-3, 7, '现金净增加额', 'C004+C005+C006', 'False', 'False', 'True'),
    (-4, 1, '营业收入环比增长率', '(D011#D014)/D014', 'False', 'True', 'False'),
    (-4, 2, '销售毛利率', '(D011#D012)/D011', 'False', 'True', 'False'),
    (-4, 3, '销售净利率', 'D013/D011', 'False', 'True', 'False'),
    (-5, 1, '流动比率', 'D001/D002', 'False', 'False', 'False'),
    (-5, 2, '速动比率', '(D001#D003)/D002', 'False', 'False', 'False'),
    (-5, 3, '现金比率', 'D007/D002', 'False', 'False', 'False'),
    (-5, 4, '资产负债率', 'D005/D004', 'False', 'True', 'False'),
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
    (-9, 3, '资产净利率', 'D013/D004', 'False', 'True', 'False'),
    (-10, 1, '现金流动负债比', 'D023/D002', 'False', 'False', 'False'),
    (-10, 2, '销售现金比率', 'D023/D011', 'False', 'False', 'False'),
    (-10, 3, '现金流入流出比', 'D021/D022', 'False', 'False', 'False');
