-- Texts and messages of the receivables and payables windows. A number
-- another area seeds already keeps its text: each row goes in only when
-- its number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1717, '本期增加' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1717);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1718, '本期减少' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1718);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1759, '余额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1759);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1775, '期初余额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1775);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3469, '期初数量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3469);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1730, '发生金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1730);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1673, '入库数量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1673);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1674, '出库数量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1674);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1675, '结存数量' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1675);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1676, '结存金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1676);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3344, '%d-%d天' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3344);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3345, '账龄区间' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3345);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3346, '%d天以上' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3346);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1665, '天数' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1665);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2519, '信用额度' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2519);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2734, '合计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2734);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1705, '余额不为零' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1705);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1706, '余额为零' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1706);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1716, '信用额度' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1716);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1212, '客户信用额度' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1212);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1213, '供应商信用额度' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1213);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1657, '超期应收款' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1657);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3310, '全清' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3310);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1747, '委托代销明细帐' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1747);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1247, '科目明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1247);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1741, '发出商品明细帐' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1741);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1745, '实物库存明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1745);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1734, '商品明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1734);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1740, '商品批次明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1740);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1738, '进货明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1738);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1739, '销售明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1739);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1712, '单据类型' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1712);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3341, '职员收款明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3341);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3342, '职员往来明细账' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3342);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1229, '日期选择' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1229);

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 1016, '确定要取消这张单据的超期报警吗？', 'LANG_MSG_MESSAGE1016' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 1016);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 1017, '取消报警失败：单据不存在。', 'LANG_MSG_MESSAGE1017' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 1017);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 1018, '超期应收款', 'LANG_MSG_MESSAGE1018' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 1018);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 1019, '已经取消了这张单据的超期报警。', 'LANG_MSG_MESSAGE1019' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 1019);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2149, '信用额度不能小于零！', 'LANG_MSG_MESSAGE2149' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2149);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 8020, '这一行没有可以查看的单据！', 'LANG_MSG_MESSAGE8020' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 8020);

-- The partner statement's columns and orders.
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1224, '应收增加' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1224);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1225, '应收减少' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1225);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3470, '按日期排列' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3470);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2826, '按组号排列' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2826);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3115, '按单据编号排列' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3115);
