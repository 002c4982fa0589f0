-- Texts and messages of the sales and purchase statistics windows. A
-- number another area seeds already keeps its text: each row goes in only
-- when its number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1189, '过滤零数据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1189);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1714, '销售成本' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1714);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2745, '职员销售统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2745);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2746, '部门销售统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2746);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2747, '销售收入' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2747);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2749, '销售毛利' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2749);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2751, '费用合计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2751);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2752, '回款金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2752);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2753, '净利润' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2753);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1119, '往来单位' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1119);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1375, '销售成本明细' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1375);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1376, '成本明细' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1376);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1711, '毛利' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1711);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1713, '摘要' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1713);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1715, '全部单据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1715);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1808, '销售单' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1808);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1829, '销售退货单' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1829);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1819, '委托结算单' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1819);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1680, '最低进价(折前)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1680);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1681, '平均进价(折前)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1681);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1682, '最低进价(折后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1682);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1683, '平均进价(折后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1683);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1684, '最低进价(税后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1684);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1685, '平均进价(税后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1685);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1686, '价格走势' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1686);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1687, '图形' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1687);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1688, '进价走势图' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1688);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1696, '三维显示' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1696);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1697, '显示数值' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1697);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1698, '进价(折前)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1698);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1699, '进价(折后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1699);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1700, '进价(税后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1700);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2776, '金额(折前)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2776);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2777, '金额(折后)' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2777);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2778, '价税合计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2778);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1192, '职员回款统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1192);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1193, '按客户查看' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1193);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1329, '部门回款统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1329);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2773, '回款金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2773);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1472, '制单人' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1472);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1082, '最近进价' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1082);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1187, '进货统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1187);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1632, '列表方式' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1632);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 8022, '请选择一个具体的职员，不能选择一类职员！', 'LANG_MSG_MESSAGE8022' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 8022);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2102, '请选择一个具体的职员！', 'LANG_MSG_MESSAGE2102' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2102);
